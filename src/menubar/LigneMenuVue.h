#pragma once
#include <QImage>
#include <QWidget>

#include <functional>
#include <optional>

class QMenu;

// One row of the status-bar menu: thumbnail, title, a green dot when the
// profile is open, and a rounded highlight under the pointer. The row runs
// its own action on mouse-up, closing the menu first, and only ever once.
class LigneMenuVue : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHauteur = 24;
    static constexpr int kDelaiActionMs = 200;

    LigneMenuVue(std::optional<QImage> vignette, const QString& titre, bool ouvert, int largeur,
                 std::function<void()> action, QWidget* parent = nullptr);

    const QString& titre() const { return m_titre; }
    bool ouvert() const { return m_ouvert; }
    bool survol() const { return m_survol; }
    bool declenche() const { return m_declenche; }
    const std::optional<QImage>& vignette() const { return m_vignette; }

    // Sets the highlight; redraws only when it changes.
    void poserSurvol(bool survol);
    // Journals the trigger, then (the first time only) closes the menu and
    // runs the action 0.2 s later.
    void declencher();

    // Geometry of the drawing, in the row's coordinates.
    QRectF contentRect() const;
    QRectF vignetteRect() const;
    QRectF titleRect() const;
    QRectF openDotRect() const;
    // The title as drawn: cut with an ellipsis when it does not fit.
    QString displayedTitle() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QMenu* enclosingMenu() const;
    void clearOtherRows();
    QFont titleFont() const;

    std::function<void()> m_action;
    std::optional<QImage> m_vignette;
    QString m_titre;
    bool m_ouvert;
    bool m_survol = false;
    bool m_declenche = false;
};

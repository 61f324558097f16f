#pragma once
#include <QPainterPath>
#include <QWidget>

class QLabel;

// The small floating note that explains the two ways to launch a profile,
// shown above the info button of the footer.
class LaunchInfoPopover : public QWidget {
    Q_OBJECT
public:
    explicit LaunchInfoPopover(QWidget* parent = nullptr);

    void setTexts(const QString& title, const QString& body);
    // Places the note above `anchor`, its arrow pointing at the anchor's middle, and shows it.
    void showAbove(QWidget* anchor);

    QString title() const;
    QString body() const;

signals:
    void hidden();

protected:
    void paintEvent(QPaintEvent*) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPainterPath bubblePath() const;
    void applyMask();
    QLabel* m_title;
    QLabel* m_body;
    qreal m_arrowX = 0;
};

#pragma once
#include <QAbstractButton>
#include <QColor>
#include <QImage>

#include <optional>

// A light raised button tinted with a colour: white rounded body, a faint
// border of the tint that strengthens under the pointer, a soft shadow.
// Two layouts: a profile row (avatar, name, flexible space, trailing symbol)
// and a bar button (leading symbol and text, centred).
class ReliefButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Layout { row, bar };
    // What the round avatar of a row shows, first match wins.
    struct Avatar {
        std::optional<QImage> photo;
        std::optional<QColor> colour;
    };

    ReliefButton(Layout layout, const QColor& tint, QWidget* parent = nullptr);

    void setSymbol(const QString& symbol);
    QString symbol() const { return m_symbol; }
    void setAvatar(const Avatar& avatar);
    void setLabelFont(const QFont& font);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Layout m_layout;
    QColor m_tint;
    QString m_symbol;
    Avatar m_avatar;
    QFont m_font;
    bool m_hovered = false;
};

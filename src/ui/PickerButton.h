#pragma once
#include <QAbstractButton>
#include <QColor>

class QMenu;

// The header's pull-down buttons (family and language): a leading glyph, a
// title and a chevron on a white relief box in the picker's tint; a click,
// Space or Return opens the picker's menu under it.
class PickerButton : public QAbstractButton {
    Q_OBJECT
public:
    PickerButton(const QColor& tint, QMenu* menu, QWidget* parent = nullptr);

    // The leading glyph: a symbol of the kit in a colour, or a text (a flag) at a size.
    void setSymbol(const QString& symbol, const QColor& color);
    void setLeadingText(const QString& text, qreal size);
    void setTint(const QColor& tint);
    QColor tint() const { return m_tint; }
    QMenu* menu() const { return m_menu; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void openMenu();
    qreal leadingWidth() const;

    QColor m_tint;
    QMenu* m_menu;
    QString m_symbol;
    QColor m_symbolColor;
    QString m_leadingText;
    qreal m_leadingTextSize = 16;
};

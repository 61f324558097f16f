/*
 * Draws a colour swatch and runs the chooser behind it. A click leads to choose(), whose confirmed
 * result goes out as a signal, while the swatch itself changes only through setColor().
 */
#include "ui/ColorWell.h"

#include "style/Modifiers.h"
#include "style/Theme.h"

#include <QColorDialog>
#include <QPainter>

ColorWell::ColorWell(QWidget* parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    Modifiers::pointingHandCursor(this);
    connect(this, &QAbstractButton::clicked, this, &ColorWell::choose);
}

void ColorWell::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void ColorWell::choose()
{
    // The chooser starts from an opaque copy, because it offers no alpha setting.
    auto* dialog = new QColorDialog(m_color.alpha() == 255 ? m_color : QColor(m_color.red(), m_color.green(), m_color.blue()),
                                    this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QColorDialog::ShowAlphaChannel, false);
    connect(dialog, &QColorDialog::colorSelected, this, [this](const QColor& picked) {
        if (picked.isValid())
            emit colorPicked(picked.toRgb());
    });
    // open() returns at once, so the dialog lives on the heap and deletes itself on closing.
    dialog->open();
}

void ColorWell::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the one-pixel border on whole pixels, which keeps it sharp.
    const QRectF outer = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(hasFocus() ? Theme::withAlpha(Theme::blue(), 0.7) : Theme::black(0.18), hasFocus() ? 2 : 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(outer, 6, 6);
    p.setPen(Qt::NoPen);
    p.setBrush(m_color);
    p.drawRoundedRect(outer.adjusted(3, 3, -3, -3), 4, 4);
}

/*
 * Paints the head of a sheet: a shadowed gradient tile with a symbol, and a heading whose letters
 * carry a gradient. Both repaint from stored values alone; the tile is fixed once built, while the
 * heading's text can change and then asks for a new layout.
 */
#include "ui/SheetIconTile.h"

#include "style/SurfaceEffect.h"
#include "style/Symbols.h"
#include "style/Theme.h"

#include <QLinearGradient>
#include <QPainter>

// An empty list becomes plain blue, so the shadow and the painting can rely on a first colour.
SheetIconTile::SheetIconTile(const QString& symbol, const QList<QColor>& colors, Spec spec, QWidget* parent)
    : QWidget(parent), m_symbol(symbol), m_colors(colors.isEmpty() ? QList<QColor>{Theme::blue()} : colors), m_spec(spec)
{
    // Rounded up, so a fractional side is not cut off: 44.5 gives a widget of 45.
    setFixedSize(qCeil(spec.side), qCeil(spec.side));
    auto* effect = new SurfaceEffect(this);
    effect->setRoundedShape(spec.cornerRadius);
    effect->setShadow({Theme::withAlpha(m_colors.first(), spec.shadowOpacity), 6, QPointF(0, 2)});
    setGraphicsEffect(effect);
}

void SheetIconTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF square(0, 0, m_spec.side, m_spec.side);
    QLinearGradient gradient(square.topLeft(), square.bottomRight());
    if (m_colors.size() == 1) {
        gradient.setColorAt(0, m_colors.first());
        gradient.setColorAt(1, m_colors.first());
    } else {
        // Spreads the colours evenly; three land at 0, 0.5 and 1. A single colour is handled
        // above, as it would divide by zero here.
        for (int i = 0; i < m_colors.size(); ++i)
            gradient.setColorAt(qreal(i) / (m_colors.size() - 1), m_colors[i]);
    }
    painter.fillPath(Theme::continuousRoundedRect(square, m_spec.cornerRadius), gradient);
    // The symbols are drawn from an icon set at one weight; "semibold" is its weight.
    Symbols::paint(painter, m_symbol, square.center(), m_spec.symbolSize, Qt::white);
}

GradientTitle::GradientTitle(const QFont& font, const QColor& top, const QColor& bottom, QWidget* parent)
    : QWidget(parent), m_top(top), m_bottom(bottom)
{
    setFont(font);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void GradientTitle::setText(const QString& text)
{
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

QSize GradientTitle::sizeHint() const { return {fontMetrics().horizontalAdvance(m_text) + 2, fontMetrics().height()}; }

// Zero width lets a layout squeeze the heading; painting then shortens the text with an ellipsis.
QSize GradientTitle::minimumSizeHint() const { return {0, fontMetrics().height()}; }

void GradientTitle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, m_top);
    gradient.setColorAt(1, m_bottom);
    painter.setPen(QPen(QBrush(gradient), 1));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, fontMetrics().elidedText(m_text, Qt::ElideRight, width()));
}

/*
 * Paints one line of text with a gradient pen and asks the layout for exactly the room that the
 * text needs.
 */
#include "app/views/GradientText.h"

#include <QPainter>

GradientText::GradientText(const QString& text, const QFont& font, const QColor& from, const QColor& to,
                           Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), m_text(text), m_from(from), m_to(to), m_orientation(orientation)
{
    setFont(font);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void GradientText::setText(const QString& text)
{
    m_text = text;
    // The size hint depends on the text, so the layout must ask for it again; update() alone would
    // repaint in the old space.
    updateGeometry();
    update();
}

QSize GradientText::sizeHint() const
{
    // Two extra pixels leave a little slack for the smoothed edges.
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(m_text) + 2, metrics.height());
}

void GradientText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    QLinearGradient gradient = m_orientation == Qt::Vertical ? QLinearGradient(box.topLeft(), box.bottomLeft())
                                                             : QLinearGradient(box.topLeft(), box.topRight());
    gradient.setColorAt(0, m_from);
    gradient.setColorAt(1, m_to);
    // Text is drawn with the pen, so the gradient goes into the pen's brush.
    painter.setPen(QPen(QBrush(gradient), 1));
    painter.setFont(font());
    painter.drawText(box, Qt::AlignCenter, m_text);
}

/*
 * Draws the application icon and a fixed set of symbols with QPainter shapes and gradients. Almost
 * every measure is a fraction of the rectangle's width, so the drawings scale freely but expect a
 * square. Both drawing functions save the painter and restore it on each way out, leaving the
 * caller's pen, brush and hints as they were.
 */
#include "links/panel/PanelPainting.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QStringList>

namespace PanelPainting {

// Only size and weight are changed; the family stays that of the application's font.
QFont roundedFont(qreal pointSize, QFont::Weight weight)
{
    QFont font = QApplication::font();
    font.setPointSizeF(pointSize);
    font.setWeight(weight);
    return font;
}

QColor blue() { return QColor::fromRgbF(0.0f, 0.478f, 1.0f); }
QColor purple() { return QColor::fromRgbF(0.686f, 0.322f, 0.871f); }
QColor red() { return QColor::fromRgbF(1.0f, 0.231f, 0.188f); }

// The layers are painted from back to front: the coloured body, a shade, a gloss, the outline and
// then three dots. Each of the first three fills the same rounded shape, so nothing spills past
// the corners.
void drawCorvelleIcon(QPainter& painter, const QRectF& rect)
{
    const qreal size = rect.width();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(rect, 0.2317 * size, 0.2317 * size);

    QLinearGradient fill(rect.topLeft(), rect.bottomRight());
    fill.setColorAt(0.0, QColor::fromRgbF(0.38f, 0.30f, 0.96f));
    fill.setColorAt(0.5, QColor::fromRgbF(0.60f, 0.30f, 0.95f));
    fill.setColorAt(1.0, QColor::fromRgbF(0.92f, 0.36f, 0.72f));
    painter.fillPath(shape, fill);

    // Darkest at the middle of the bottom edge, fading to nothing at 0.9 of the width.
    QRadialGradient shade(QPointF(rect.center().x(), rect.bottom()), 0.9 * size);
    shade.setColorAt(0.0, QColor(0, 0, 0, 64));
    shade.setColorAt(1.0, Qt::transparent);
    painter.fillPath(shape, shade);

    // Runs straight down from the top edge to mid-height. Below that the gradient keeps its last
    // colour, which is transparent, so the lower half is untouched.
    QLinearGradient gloss(rect.topLeft(), QPointF(rect.left(), rect.center().y()));
    gloss.setColorAt(0.0, QColor(255, 255, 255, 140));
    gloss.setColorAt(1.0, Qt::transparent);
    painter.fillPath(shape, gloss);

    // The floor keeps the outline visible on small icons: at a width of 38, 0.02 would give 0.76,
    // so 0.8 is used. From 40 up the fraction decides.
    const qreal line = qMax(0.02 * size, 0.8);
    painter.setPen(QPen(QColor(255, 255, 255, 115), line));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);

    const QColor dots[] = {QColor::fromRgbF(0.20f, 0.55f, 1.0f), QColor::fromRgbF(0.45f, 0.62f, 1.0f),
                           QColor::fromRgbF(0.35f, 0.85f, 0.65f)};
    const qreal diameter = 0.2 * size;
    const qreal gap = 0.07 * size;
    // Three dots and the two gaps between them. At a width of 100 that is 60 + 14 = 74, so the row
    // starts 37 left of the centre.
    const qreal total = 3 * diameter + 2 * gap;
    qreal x = rect.center().x() - total / 2;
    const qreal y = rect.center().y() - diameter / 2;
    for (const QColor& colour : dots) {
        const QRectF dot(x, y, diameter, diameter);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 64));
        // The shadow goes first and slightly lower, so that only a thin edge of it shows under the
        // dot.
        painter.drawEllipse(dot.translated(0, 0.01 * size));
        QLinearGradient dotFill(dot.topLeft(), dot.bottomLeft());
        dotFill.setColorAt(0.0, colour.lighter(120));
        dotFill.setColorAt(1.0, colour);
        painter.setBrush(dotFill);
        painter.setPen(QPen(QColor(255, 255, 255, 217), 0.028 * size));
        painter.drawEllipse(dot);
        x += diameter + gap;
    }
    painter.restore();
}

// A name outside the list draws nothing. The others are a shape filled with the tint and a white
// glyph on top, its strokes given as offsets from the centre.
void drawSymbol(QPainter& painter, const QRectF& rect, const QString& name, const QColor& tint)
{
    static const QStringList known{QStringLiteral("arrow.right.circle.fill"), QStringLiteral("arrow.up.forward.app.fill"),
                                   QStringLiteral("xmark.circle.fill"), QStringLiteral("person.crop.circle.badge.plus"),
                                   QStringLiteral("chevron.up.circle.fill")};
    if (!known.contains(name))
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = rect.width();
    const QPointF c = rect.center();
    QPen glyph(Qt::white, 0.13 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);

    if (name == QLatin1String("arrow.up.forward.app.fill")) {
        // A rounded square with an arrow leaving towards the top right.
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawRoundedRect(rect, 0.25 * s, 0.25 * s);
        painter.setPen(glyph);
        // Half the arrow's extent: the shaft runs from d left and below the centre to d right and
        // above it, y growing downwards. The head is a corner at that upper end.
        const qreal d = 0.2 * s;
        painter.drawLine(QPointF(c.x() - d, c.y() + d), QPointF(c.x() + d, c.y() - d));
        painter.drawPolyline(QPolygonF{QPointF(c.x() - 0.05 * s, c.y() - d), QPointF(c.x() + d, c.y() - d),
                                       QPointF(c.x() + d, c.y() + 0.05 * s)});
        painter.restore();
        return;
    }

    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    if (name == QLatin1String("person.crop.circle.badge.plus")) {
        // A person in a circle, with a plus badge at the bottom right.
        const QRectF body(rect.left(), rect.top(), 0.82 * s, 0.82 * s);
        painter.drawEllipse(body);
        painter.setBrush(Qt::white);
        const QPointF bc = body.center();
        const qreal b = body.width();
        painter.drawEllipse(QRectF(bc.x() - 0.15 * b, bc.y() - 0.32 * b, 0.3 * b, 0.3 * b));
        // Angles are in sixteenths of a degree, so this is the upper half of the ellipse, closed
        // by a straight line. The shoulders thus end 0.04 + 0.25 = 0.29 of the circle's width
        // below its centre.
        painter.drawChord(QRectF(bc.x() - 0.3 * b, bc.y() + 0.04 * b, 0.6 * b, 0.5 * b), 0, 180 * 16);
        // Covers 0.54 to 1 of the size in both directions, so it overlaps the circle, which ends
        // at 0.82. It is drawn after the person, and its white outline sets it apart.
        const QRectF badge(rect.right() - 0.46 * s, rect.bottom() - 0.46 * s, 0.46 * s, 0.46 * s);
        painter.setBrush(tint);
        painter.setPen(QPen(Qt::white, 0.05 * s));
        painter.drawEllipse(badge);
        QPen plus(Qt::white, 0.08 * s, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(plus);
        const QPointF pc = badge.center();
        const qreal p = 0.12 * s;
        painter.drawLine(QPointF(pc.x() - p, pc.y()), QPointF(pc.x() + p, pc.y()));
        painter.drawLine(QPointF(pc.x(), pc.y() - p), QPointF(pc.x(), pc.y() + p));
        painter.restore();
        return;
    }

    // The three remaining symbols share this full disc and differ only in the strokes.
    painter.drawEllipse(rect);
    painter.setPen(glyph);
    painter.setBrush(Qt::NoBrush);
    const qreal d = 0.2 * s;
    if (name == QLatin1String("arrow.right.circle.fill")) {
        painter.drawLine(QPointF(c.x() - d, c.y()), QPointF(c.x() + d, c.y()));
        painter.drawPolyline(QPolygonF{QPointF(c.x(), c.y() - d), QPointF(c.x() + d, c.y()), QPointF(c.x(), c.y() + d)});
    } else if (name == QLatin1String("xmark.circle.fill")) {
        const qreal x = 0.15 * s;
        painter.drawLine(QPointF(c.x() - x, c.y() - x), QPointF(c.x() + x, c.y() + x));
        painter.drawLine(QPointF(c.x() - x, c.y() + x), QPointF(c.x() + x, c.y() - x));
    } else if (name == QLatin1String("chevron.up.circle.fill")) {
        // The ends lie 0.08 below the centre and the tip 0.1 above it, which keeps the chevron
        // nearly centred in height.
        painter.drawPolyline(QPolygonF{QPointF(c.x() - d, c.y() + 0.08 * s), QPointF(c.x(), c.y() - 0.1 * s),
                                       QPointF(c.x() + d, c.y() + 0.08 * s)});
    }
    painter.restore();
}

} // namespace PanelPainting

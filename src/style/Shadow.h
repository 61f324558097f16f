#pragma once
#include <QColor>
#include <QImage>
#include <QPainterPath>
#include <QPointF>

class QPainter;

// Soft drop shadows of shapes, drawn under them. The radius is the blur
// radius of the toolkit's shadows (a Gaussian of standard deviation radius / 2).
namespace Shadow {

struct Spec {
    QColor color = Qt::transparent;
    qreal radius = 0;
    QPointF offset;

    bool isVisible() const { return color.alpha() > 0; }
    bool operator==(const Spec&) const = default;
};

// The blend of two shadows, for animated changes.
Spec mix(const Spec& a, const Spec& b, qreal t);

// How far a shadow reaches beyond its shape.
qreal extent(const Spec& spec);

void paint(QPainter& painter, const QPainterPath& shape, const Spec& spec);

// Blurs an image in place (all four channels) with a Gaussian of the given
// standard deviation in pixels, approximated by three box passes.
void blur(QImage& image, qreal sigma);

} // namespace Shadow

/*
 * Paints a widget's picture above two shadows of its shape, with optional scaling and brightening.
 * The setters store the look, and those that affect its reach also make Qt ask boundingRectFor
 * again. That rectangle bounds what draw can show, so a new property that paints further out has
 * to be counted there too.
 */
#include "style/SurfaceEffect.h"

#include "style/Theme.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

SurfaceEffect::SurfaceEffect(QObject* parent) : QGraphicsEffect(parent)
{
    setRoundedShape(12);
}

void SurfaceEffect::setShape(ShapeFunction shape)
{
    m_shape = std::move(shape);
    // The reach does not depend on the shape, so a repaint is enough.
    update();
}

void SurfaceEffect::setRoundedShape(qreal cornerRadius)
{
    setShape([cornerRadius](const QRectF& r) { return Theme::continuousRoundedRect(r, cornerRadius); });
}

void SurfaceEffect::setCircleShape()
{
    setShape([](const QRectF& r) {
        QPainterPath p;
        p.addEllipse(r);
        return p;
    });
}

void SurfaceEffect::setShadow(const Shadow::Spec& spec)
{
    if (m_shadow == spec)
        return;
    m_shadow = spec;
    updateBoundingRect();
    update();
}

void SurfaceEffect::setHoverShadow(const Shadow::Spec& spec)
{
    if (m_hoverShadow == spec)
        return;
    m_hoverShadow = spec;
    updateBoundingRect();
    update();
}

void SurfaceEffect::setScale(qreal scale)
{
    if (qFuzzyCompare(m_scale, scale))
        return;
    m_scale = scale;
    updateBoundingRect();
    update();
}

void SurfaceEffect::setBrightness(qreal amount)
{
    // The comparison is relative and of no use near 0, so both sides are shifted to around 1.
    if (qFuzzyCompare(1.0 + m_brightness, 1.0 + amount))
        return;
    m_brightness = amount;
    update();
}

void SurfaceEffect::setReserve(qreal points)
{
    m_reserve = points;
    updateBoundingRect();
}

QRectF SurfaceEffect::boundingRectFor(const QRectF& rect) const
{
    // Each edge moves by half the growth, taken from the longer side: 200 by 50 at scale 1.04
    // gives 4, plus 1 spare point.
    const qreal grow = std::max(0.0, m_scale - 1.0) * std::max(rect.width(), rect.height()) / 2.0 + 1.0;
    // Both shadows surround the same shape, so the largest reach covers them and the reserve; no
    // sum is needed.
    const qreal reach = std::max({Shadow::extent(m_shadow), Shadow::extent(m_hoverShadow), m_reserve}) + grow;
    return rect.adjusted(-reach, -reach, reach, reach);
}

void SurfaceEffect::draw(QPainter* painter)
{
    QPoint offset;
    QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    if (pixmap.isNull())
        return;
    const QRectF bounds = sourceBoundingRect(Qt::LogicalCoordinates);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    if (!qFuzzyCompare(m_scale, 1.0)) {
        // Moving the centre to the origin first lets the scaling leave it in place.
        const QPointF c = bounds.center();
        painter->translate(c);
        painter->scale(m_scale, m_scale);
        painter->translate(-c);
    }
    if (m_shape) {
        const QPainterPath shape = m_shape(bounds);
        Shadow::paint(*painter, shape, m_shadow);
        Shadow::paint(*painter, shape, m_hoverShadow);
    }
    if (m_brightness > 0.001) {
        // Adds the same amount to each colour channel of every covered pixel.
        QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        const int add = int(std::lround(m_brightness * 255.0));
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                const QRgb px = line[x];
                const int a = qAlpha(px);
                if (a == 0)
                    continue;
                // Channels are premultiplied, so the lift shrinks with alpha: at brightness 0.04,
                // add is 10 and a half-covered pixel (a = 128) gets 5.
                const int lift = add * a / 255;
                // A premultiplied channel may not exceed its alpha, hence the cap at a.
                line[x] = qRgba(std::min(a, qRed(px) + lift), std::min(a, qGreen(px) + lift), std::min(a, qBlue(px) + lift), a);
            }
        }
        image.setDevicePixelRatio(pixmap.devicePixelRatio());
        painter->drawImage(offset, image);
    } else {
        painter->drawPixmap(offset, pixmap);
    }
    painter->restore();
}

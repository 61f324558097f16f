#include "style/Shadow.h"

#include "style/Theme.h"

#include <QCache>
#include <QPainter>
#include <QPaintDevice>
#include <QPaintEngine>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace Shadow {

namespace {

// Box widths whose three passes approach a Gaussian of standard deviation sigma.
std::array<int, 3> boxesFor(qreal sigma)
{
    const qreal ideal = std::sqrt(12.0 * sigma * sigma / 3.0 + 1.0);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const qreal m = std::round((12.0 * sigma * sigma - 3.0 * lower * lower - 12.0 * lower - 9.0) / (-4.0 * lower - 4.0));
    std::array<int, 3> sizes{};
    for (int i = 0; i < 3; ++i)
        sizes[size_t(i)] = i < m ? lower : upper;
    return sizes;
}

// One running-sum box pass over a line of `count` values spaced by `stride`.
void boxLine(const uchar* src, uchar* dst, int count, int stride, int r)
{
    if (r <= 0) {
        for (int i = 0; i < count; ++i)
            dst[i * stride] = src[i * stride];
        return;
    }
    const int width = 2 * r + 1;
    int sum = 0;
    const auto at = [&](int i) -> int { return (i < 0 || i >= count) ? 0 : src[i * stride]; };
    for (int i = -r; i <= r; ++i)
        sum += at(i);
    for (int i = 0; i < count; ++i) {
        dst[i * stride] = uchar((sum + width / 2) / width);
        sum += at(i + r + 1) - at(i - r);
    }
}

} // namespace

void blur(QImage& image, qreal sigma)
{
    if (sigma < 0.3 || image.isNull())
        return;
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = image.width();
    const int h = image.height();
    const int bpl = image.bytesPerLine();
    std::vector<uchar> scratch(size_t(bpl) * size_t(h));
    uchar* data = image.bits();
    for (int box : boxesFor(sigma)) {
        const int r = (box - 1) / 2;
        for (int channel = 0; channel < 4; ++channel) {
            for (int y = 0; y < h; ++y)
                boxLine(data + y * bpl + channel, scratch.data() + y * bpl + channel, w, 4, r);
            for (int x = 0; x < w; ++x)
                boxLine(scratch.data() + x * 4 + channel, data + x * 4 + channel, h, bpl, r);
        }
    }
}

Spec mix(const Spec& a, const Spec& b, qreal t)
{
    return Spec{Theme::mix(a.color, b.color, t), std::max(0.0, Theme::lerp(a.radius, b.radius, t)),
                a.offset + (b.offset - a.offset) * t};
}

qreal extent(const Spec& spec)
{
    return std::ceil(1.5 * spec.radius) + 1.0 + std::max(std::abs(spec.offset.x()), std::abs(spec.offset.y()));
}

namespace {

// The mask's pixels (the mask drawn at `origin`, `scale` pixels to the point)
// that fall where this paint can draw: within the painter's clip and the
// region being repainted.
QRect reachedPixels(QPainter& painter, const QRectF& area, const QPointF& origin, qreal scale)
{
    QRectF visible = area;
    if (painter.hasClipping())
        visible &= painter.clipBoundingRect();
    if (const QPaintEngine* engine = painter.paintEngine()) {
        const QRegion repainted = engine->systemClip();
        if (!repainted.isEmpty())
            visible &= painter.deviceTransform().inverted().mapRect(QRectF(repainted.boundingRect()));
    }
    if (visible.isEmpty())
        return QRect();
    const QRectF inMask((visible.topLeft() - origin) * scale, visible.size() * scale);
    return inMask.toAlignedRect();
}

} // namespace

void paint(QPainter& painter, const QPainterPath& shape, const Spec& spec)
{
    if (!spec.isVisible() || shape.isEmpty())
        return;
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const qreal scale = dpr * std::sqrt(std::abs(painter.worldTransform().determinant()));
    const qreal sigma = spec.radius / 2.0;
    const qreal pad = std::ceil(3.0 * sigma) + 1.0;
    const QRectF bounds = shape.boundingRect().adjusted(-pad, -pad, pad, pad);

    // The shape's blurred mask, cached: hover changes repaint every frame.
    // Kept as coverage alone (a quarter of the memory of a coloured picture)
    // and without the colour, which hover animations change at every frame:
    // a coloured picture per frame filled the cache with pictures used once.
    size_t key = qHash(qRound(spec.radius * 100)) ^ (qHash(qRound(scale * 100)) << 2);
    for (int i = 0; i < shape.elementCount(); ++i) {
        const QPainterPath::Element e = shape.elementAt(i);
        key = key * 31 + qHash(qRound((e.x - bounds.left()) * 64)) * 7 + qHash(qRound((e.y - bounds.top()) * 64)) + size_t(e.type);
    }
    static QCache<size_t, QImage> masks(768); // KiB: a few dozen shapes of cards and buttons
    QImage mask;
    if (const QImage* kept = masks.object(key)) {
        mask = *kept;
    } else {
        const QSize pixels(std::max(1, int(std::ceil(bounds.width() * scale))), std::max(1, int(std::ceil(bounds.height() * scale))));
        QImage blurred(pixels, QImage::Format_ARGB32_Premultiplied);
        blurred.fill(Qt::transparent);
        {
            QPainter p(&blurred);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(scale, scale);
            p.translate(-bounds.topLeft());
            p.fillPath(shape, Qt::black);
        }
        blur(blurred, sigma * scale);
        mask = blurred.convertToFormat(QImage::Format_Alpha8);
        const qsizetype kib = std::max<qsizetype>(1, mask.sizeInBytes() / 1024);
        if (kib <= masks.maxCost())
            masks.insert(key, new QImage(mask), kib);
    }
    // The colour where the mask covers: each pixel the colour times the
    // mask's coverage, as filling the black shadow "source in" gave. Only the
    // part of the mask that this paint can reach is coloured: a large card's
    // shadow is painted again whenever anything in the card changes, most
    // often a few pixels of it.
    const QPointF origin = bounds.topLeft() + spec.offset;
    const QRect reached = reachedPixels(painter, QRectF(origin, bounds.size()), origin, scale).intersected(mask.rect());
    if (reached.isEmpty())
        return;
    QImage shadow(reached.size(), QImage::Format_ARGB32_Premultiplied);
    shadow.fill(spec.color);
    {
        QPainter p(&shadow);
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.drawImage(-reached.topLeft(), mask);
    }
    shadow.setDevicePixelRatio(scale);
    painter.drawImage(origin + QPointF(reached.topLeft()) / scale, shadow);
}

} // namespace Shadow

#include "style/AuroraBackground.h"

#include "style/Shadow.h"
#include "style/Theme.h"

#include <QPainter>

#include <array>
#include <cmath>
#include <iterator>

namespace {

struct Glow {
    QColor color;
    qreal opacity;
    qreal diameter;
    QPointF offset; // from the centre of the view
    qreal blur;
};

const Glow kGlows[] = {
    {Theme::purple(), 0.28, 340, QPointF(-180, -150), 90},
    {Theme::blue(), 0.22, 300, QPointF(200, -60), 90},
    {Theme::pink(), 0.20, 320, QPointF(120, 220), 100},
    {Theme::teal(), 0.18, 260, QPointF(-160, 200), 90},
};

// Each glow is blurred at a quarter of the resolution: the result is soft
// enough that nothing is lost, and it keeps resizing smooth. The blurred
// glows do not depend on the window's size: made once.
constexpr qreal kReduce = 0.25;

qreal glowSide(const Glow& glow) { return glow.diameter + 2.0 * 3.0 * (glow.blur / 2.0); }

const std::array<QImage, std::size(kGlows)>& glowImages()
{
    static const std::array<QImage, std::size(kGlows)> images = [] {
        std::array<QImage, std::size(kGlows)> made;
        for (size_t i = 0; i < std::size(kGlows); ++i) {
            const Glow& glow = kGlows[i];
            const qreal sigma = glow.blur / 2.0;
            const qreal pad = 3.0 * sigma;
            const int pixels = int(std::ceil(glowSide(glow) * kReduce));
            QImage blob(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
            blob.fill(Qt::transparent);
            {
                QPainter b(&blob);
                b.setRenderHint(QPainter::Antialiasing);
                b.scale(kReduce, kReduce);
                b.setPen(Qt::NoPen);
                b.setBrush(Theme::withAlpha(glow.color, glow.opacity));
                b.drawEllipse(QRectF(pad, pad, glow.diameter, glow.diameter));
            }
            Shadow::blur(blob, sigma * kReduce);
            made[i] = blob;
        }
        return made;
    }();
    return images;
}

} // namespace

AuroraBackground::AuroraBackground(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void AuroraBackground::paint(QPainter& p, const QSize& size)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area(QPointF(0, 0), QSizeF(size));
    QLinearGradient base(area.topLeft(), area.bottomLeft());
    base.setColorAt(0.0, QColor::fromRgbF(0.90f, 0.92f, 1.0f));
    base.setColorAt(0.5, QColor::fromRgbF(0.96f, 0.94f, 1.0f));
    base.setColorAt(1.0, QColor::fromRgbF(0.93f, 0.97f, 1.0f));
    p.fillRect(area, base);
    const auto& images = glowImages();
    for (size_t i = 0; i < std::size(kGlows); ++i) {
        const Glow& glow = kGlows[i];
        const qreal side = glowSide(glow);
        const QPointF center = area.center() + glow.offset;
        p.drawImage(QRectF(center.x() - side / 2.0, center.y() - side / 2.0, side, side), images[i]);
    }
    p.restore();
}

QImage AuroraBackground::render(const QSize& size, qreal dpr)
{
    QImage image(size * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    QPainter p(&image);
    paint(p, size);
    return image;
}

void AuroraBackground::paintEvent(QPaintEvent*)
{
    // Drawn straight into the window, clipped to what needs it: no picture
    // of the whole window is kept.
    QPainter p(this);
    paint(p, size());
}

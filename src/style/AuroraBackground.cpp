#include "style/AuroraBackground.h"

#include "style/Shadow.h"
#include "style/Theme.h"

#include <QPainter>

#include <cmath>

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

} // namespace

AuroraBackground::AuroraBackground(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QImage AuroraBackground::render(const QSize& size, qreal dpr)
{
    QImage image(size * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area(QPointF(0, 0), QSizeF(size));
    QLinearGradient base(area.topLeft(), area.bottomLeft());
    base.setColorAt(0.0, QColor::fromRgbF(0.90f, 0.92f, 1.0f));
    base.setColorAt(0.5, QColor::fromRgbF(0.96f, 0.94f, 1.0f));
    base.setColorAt(1.0, QColor::fromRgbF(0.93f, 0.97f, 1.0f));
    p.fillRect(area, base);

    // Each glow is blurred at a quarter of the resolution: the result is soft
    // enough that nothing is lost, and it keeps resizing smooth.
    constexpr qreal reduce = 0.25;
    for (const Glow& glow : kGlows) {
        const qreal sigma = glow.blur / 2.0;
        const qreal pad = 3.0 * sigma;
        const qreal side = glow.diameter + 2.0 * pad;
        const int pixels = int(std::ceil(side * reduce));
        QImage blob(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
        blob.fill(Qt::transparent);
        {
            QPainter b(&blob);
            b.setRenderHint(QPainter::Antialiasing);
            b.scale(reduce, reduce);
            b.setPen(Qt::NoPen);
            b.setBrush(Theme::withAlpha(glow.color, glow.opacity));
            b.drawEllipse(QRectF(pad, pad, glow.diameter, glow.diameter));
        }
        Shadow::blur(blob, sigma * reduce);
        const QPointF center = area.center() + glow.offset;
        p.drawImage(QRectF(center.x() - side / 2.0, center.y() - side / 2.0, side, side), blob);
    }
    return image;
}

void AuroraBackground::paintEvent(QPaintEvent*)
{
    const qreal dpr = devicePixelRatioF();
    if (m_cache.isNull() || m_cache.deviceIndependentSize().toSize() != size() || m_cache.devicePixelRatio() != dpr)
        m_cache = render(size(), dpr);
    QPainter p(this);
    p.drawImage(0, 0, m_cache);
}

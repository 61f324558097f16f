#include "ui/FadeCover.h"

#include "style/AuroraBackground.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

FadeCover::FadeCover(QWidget* window, QWidget* parent)
    : QWidget(parent)
    , m_window(window)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
}

void FadeCover::setCover(qreal amount)
{
    m_amount = std::clamp(amount, 0.0, 1.0);
    setVisible(m_amount > 0.001);
    if (isVisible()) {
        raise();
        update();
    }
}

void FadeCover::paintEvent(QPaintEvent* event)
{
    // The part of the window's background that lies under this cover, drawn
    // a band at a time: no picture of the whole window is made or kept.
    constexpr int kBand = 32; // a band stays below the size the allocator maps on its own
    const qreal ratio = devicePixelRatioF();
    const QPoint origin = mapTo(m_window, QPoint(0, 0));
    const QRect area = event->rect();
    QPainter p(this);
    p.setOpacity(m_amount);
    for (int top = area.top(); top <= area.bottom(); top += kBand) {
        const QRect band(area.left(), top, area.width(), std::min(kBand, area.bottom() + 1 - top));
        QImage layer(band.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        layer.setDevicePixelRatio(ratio);
        {
            QPainter l(&layer);
            l.translate(-QPointF(band.topLeft() + origin));
            AuroraBackground::paint(l, m_window->size());
        }
        p.drawImage(band.topLeft(), layer);
    }
}

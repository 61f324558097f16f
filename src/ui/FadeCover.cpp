#include "ui/FadeCover.h"

#include "style/AuroraBackground.h"

#include <QPainter>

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

void FadeCover::paintEvent(QPaintEvent*)
{
    const qreal ratio = devicePixelRatioF();
    if (m_background.isNull() || m_background.size() != m_window->size() * ratio)
        m_background = AuroraBackground::render(m_window->size(), ratio);
    QPainter p(this);
    p.setOpacity(m_amount);
    // The part of the window's background that lies under this cover.
    const QPoint origin = mapTo(m_window, QPoint(0, 0));
    p.drawImage(QPointF(-origin), m_background);
}

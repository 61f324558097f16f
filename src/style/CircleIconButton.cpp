/*
 * Draws a round icon button whose look depends on two inputs: whether it is enabled and the hover
 * value of its HoverState. Each change of hover, colour or enabled state goes through refresh(),
 * which hands the shadow to the surface effect and asks for a repaint; paintEvent() then reads the
 * same hover value, so disc, symbol and shadow move together.
 */
#include "style/CircleIconButton.h"

#include "style/HoverState.h"
#include "style/KeyboardFocus.h"
#include "style/SurfaceEffect.h"
#include "style/Symbols.h"
#include "style/Theme.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

CircleIconButton::CircleIconButton(const QString& symbol, const QColor& color, qreal size, const QString& help,
                                   QWidget* parent)
    : QAbstractButton(parent), m_symbol(symbol), m_color(color), m_size(size),
      m_hover(new HoverState(this, Spring{0.2, 0.65})), m_effect(new SurfaceEffect(this))
{
    setFixedSize(qRound(size), qRound(size));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    KeyboardFocus::track(this);
    if (!help.isEmpty())
        setToolTip(help);
    m_effect->setCircleShape();
    m_effect->setReserve(12);
    setGraphicsEffect(m_effect);
    connect(m_hover, &HoverState::changed, this, &CircleIconButton::refresh);
    refresh();
}

CircleIconButton* CircleIconButton::close(const QString& help, QWidget* parent)
{
    return new CircleIconButton(QStringLiteral("xmark"), Theme::red(), 34, help, parent);
}

void CircleIconButton::setColor(const QColor& color)
{
    m_color = color;
    refresh();
}

QSize CircleIconButton::sizeHint() const { return QSize(qRound(m_size), qRound(m_size)); }

void CircleIconButton::changeEvent(QEvent* event)
{
    // The shadow depends on the enabled state, and HoverState reports this change only while it
    // follows the pointer.
    if (event->type() == QEvent::EnabledChange)
        refresh();
    QAbstractButton::changeEvent(event);
}

bool CircleIconButton::event(QEvent* event)
{
    // Both names start empty, so the first help text becomes the accessible name and later ones
    // replace it. Once the owner sets a different name, the comparison fails and that name stays.
    if (event->type() == QEvent::ToolTipChange && accessibleName() == m_nameFromHelp) {
        m_nameFromHelp = toolTip();
        setAccessibleName(m_nameFromHelp);
    }
    return QAbstractButton::event(event);
}

void CircleIconButton::refresh()
{
    // Disabled counts as not hovered, whatever the spring holds. Enabled and halfway, h = 0.5, the
    // alpha is 0.6 and the blur 8.
    const qreal h = isEnabled() ? m_hover->hover() : 0.0;
    const Shadow::Spec spec = isEnabled()
        ? Shadow::Spec{Theme::withAlpha(m_color, Theme::lerp(0.45, 0.75, h)), Theme::lerp(5, 11, h), QPointF(0, 2)}
        : Shadow::Spec{Theme::withAlpha(Theme::gray(), 0.45), 5, QPointF(0, 2)};
    m_effect->setShadow(spec);
    update();
}

void CircleIconButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal h = isEnabled() ? m_hover->hover() : 0.0;
    const QRectF circle(0, 0, m_size, m_size);
    p.setPen(Qt::NoPen);
    p.setBrush(Theme::tintGradient(isEnabled() ? m_color : Theme::gray(), circle));
    p.drawEllipse(circle);
    // Border inside the circle: white 0.25 at 1 point, white 0.7 at 2 points under the pointer.
    const qreal width = Theme::lerp(1.0, 2.0, h);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Theme::white(Theme::lerp(0.25, 0.7, h)), width));
    // Inset by half the pen width, since a pen straddles its path: at width 2 the border covers
    // the outermost 2 points.
    p.drawEllipse(circle.adjusted(width / 2, width / 2, -width / 2, -width / 2));
    Symbols::paint(p, m_symbol, circle.center(), 0.46 * m_size * Theme::lerp(1.0, 1.22, h), Qt::white);
    QPainterPath ring;
    ring.addEllipse(circle.adjusted(1, 1, -1, -1));
    KeyboardFocus::paintRing(p, *this, ring);
}

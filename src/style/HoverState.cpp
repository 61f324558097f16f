/*
 * Turns pointer events and button signals into two flags, hovered and pressed, and feeds each to
 * its own spring. Both springs report through the one changed() signal, so a listener reads
 * hover() and press() again without knowing which moved. The object is a child of the widget it
 * watches.
 */
#include "style/HoverState.h"

#include <QAbstractButton>
#include <QEvent>
#include <QWidget>

HoverState::HoverState(QWidget* widget, Spring spring)
    : QObject(widget), m_widget(widget), m_hover(spring, 0.0, this), m_press(spring, 0.0, this)
{
    // Without this attribute Qt sends the widget no HoverEnter or HoverLeave events.
    widget->setAttribute(Qt::WA_Hover, true);
    widget->installEventFilter(this);
    connect(&m_hover, &SpringAnimation::changed, this, &HoverState::changed);
    connect(&m_press, &SpringAnimation::changed, this, &HoverState::changed);
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        connect(button, &QAbstractButton::pressed, this, [this] { setPressed(true); });
        connect(button, &QAbstractButton::released, this, [this] { setPressed(false); });
    }
}

void HoverState::setHovered(bool hovered)
{
    // One entry can arrive as both Enter and HoverEnter; the second stops here, so
    // hoveredChanged() is emitted once.
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    apply();
    emit hoveredChanged(hovered);
}

void HoverState::setPressed(bool pressed)
{
    if (m_pressed == pressed)
        return;
    m_pressed = pressed;
    apply();
}

void HoverState::apply()
{
    const double h = m_hovered ? 1.0 : 0.0;
    const double p = m_pressed ? 1.0 : 0.0;
    if (m_animated) {
        m_hover.animateTo(h);
        m_press.animateTo(p);
    } else {
        m_hover.setImmediately(h);
        m_press.setImmediately(p);
    }
    emit changed();
}

bool HoverState::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_widget && m_followsPointer) {
        switch (event->type()) {
        case QEvent::Enter:
        case QEvent::HoverEnter:
            setHovered(true);
            break;
        case QEvent::Leave:
        case QEvent::HoverLeave:
            setHovered(false);
            setPressed(false);
            break;
        case QEvent::EnabledChange:
            // Neither spring moves here, but listeners whose look depends on the enabled state
            // must redraw.
            emit changed();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

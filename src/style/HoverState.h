#pragma once
#include "style/Spring.h"

#include <QObject>
#include <QPointer>

class QWidget;

// Follows the pointer over a widget (and, for buttons, the pressed state) and
// animates both with the same spring, so that the looks that depend on them
// blend instead of jumping. hover() and press() run from 0 to 1 and may
// overshoot slightly, as springs do.
class HoverState : public QObject {
    Q_OBJECT
public:
    // The default spring of the kit: response 0.25 s, damping fraction 0.7.
    static Spring defaultSpring() { return Spring{0.25, 0.7}; }

    explicit HoverState(QWidget* widget, Spring spring = defaultSpring());

    bool isHovered() const { return m_hovered; }
    bool isPressed() const { return m_pressed; }
    double hover() const { return m_hover.value(); }
    double press() const { return m_press.value(); }

    // Forces the state (the pointer is not always where a test or a screenshot wants it).
    void setHovered(bool hovered);
    void setPressed(bool pressed);
    // Skips the animation of the next changes (screenshots and tests).
    void setAnimated(bool animated) { m_animated = animated; }
    // When false, only setHovered() changes the hover state (the owner decides).
    void setFollowsPointer(bool follows) { m_followsPointer = follows; }

signals:
    void changed();
    void hoveredChanged(bool hovered);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void apply();

    QPointer<QWidget> m_widget;
    SpringAnimation m_hover;
    SpringAnimation m_press;
    bool m_hovered = false;
    bool m_pressed = false;
    bool m_animated = true;
    bool m_followsPointer = true;
};

/*
 * Gives a widget its hover look by routing each hover change into one SurfaceEffect, which is
 * reused when the widget already has one, so that its resting shadow stays.
 */
#include "style/Modifiers.h"

#include "style/HoverState.h"
#include "style/SurfaceEffect.h"
#include "style/Theme.h"

#include <QPointer>
#include <QWidget>

namespace Modifiers {

HoverState* premiumHover(QWidget* widget, qreal cornerRadius, const QColor& tint, qreal scale)
{
    auto* effect = qobject_cast<SurfaceEffect*>(widget->graphicsEffect());
    if (!effect) {
        effect = new SurfaceEffect(widget);
        effect->setShadow({});
        widget->setGraphicsEffect(effect);
    }
    effect->setRoundedShape(cornerRadius);
    // Room for the full hover shadow is set aside up front: ceil(1.5 * 12) + 1 + 4 = 23 points on
    // each side.
    effect->setReserve(Shadow::extent({Qt::black, 12, QPointF(0, 4)}));
    auto* hover = new HoverState(widget);
    QPointer<SurfaceEffect> guard(effect);
    QPointer<QWidget> owner(widget);
    QObject::connect(hover, &HoverState::changed, widget, [hover, guard, owner, tint, scale] {
        if (!guard || !owner)
            return;
        const qreal h = owner->isEnabled() ? hover->hover() : 0.0;
        guard->setHoverShadow({Theme::withAlpha(tint, 0.4 * std::clamp(h, 0.0, 1.0)), 12, QPointF(0, 4)});
        guard->setBrightness(0.04 * std::clamp(h, 0.0, 1.0));
        // The scale takes h unclamped, so a value past 1 carries the widget beyond `scale`.
        guard->setScale(Theme::lerp(1.0, scale, h));
    });
    return hover;
}

void pointingHandCursor(QWidget* widget)
{
    widget->setCursor(Qt::PointingHandCursor);
}

} // namespace Modifiers

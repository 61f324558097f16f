#pragma once
#include <QColor>

class QWidget;
class HoverState;

// Looks added to any widget, as the toolkit's view modifiers add them.
//
// Shadows and hover growth are drawn by a graphics effect, which paints into
// the widget's parent but no further: a parent with no margin around the
// widget cuts them (leave it Shadow::extent() of room).
namespace Modifiers {

// While the pointer is over the enabled widget: a tinted shadow (0.4, radius
// 12, offset (0, 4)), brightness raised by 0.04 and growth by `scale` around
// the centre; nothing otherwise. Meant for widgets without a hover look of
// their own. Returns the hover state it follows (owned by the widget).
HoverState* premiumHover(QWidget* widget, qreal cornerRadius, const QColor& tint, qreal scale = 1.04);

// The pointing-hand cursor over the widget and its children; the arrow elsewhere.
void pointingHandCursor(QWidget* widget);

} // namespace Modifiers

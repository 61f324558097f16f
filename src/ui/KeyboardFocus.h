#pragma once

class QWidget;

// Focus rings that show only when the focus came from the keyboard (Tab,
// Backtab or a shortcut), as the platform draws them: a click or the
// window's first focus shows none.
namespace KeyboardFocus {

// Follows the widget's focus changes and repaints it on each.
void track(QWidget* widget);

// Whether the widget has the focus and got it from the keyboard.
bool shows(const QWidget* widget);

} // namespace KeyboardFocus

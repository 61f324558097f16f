#pragma once
#include <QColor>

class QPainter;
class QPainterPath;
class QWidget;

// Focus rings that show only when the focus came from the keyboard (Tab,
// Backtab or a shortcut), as the platform draws them: a click or the
// window's first focus shows none, and a window that comes back to the front
// shows what it showed before.
namespace KeyboardFocus {

// Follows the widget's focus changes and repaints it on each.
void track(QWidget* widget);

// Marks the focus that code gives the widget as a keyboard focus (a panel
// driven from the keyboard puts it on its first choice): its ring shows
// whenever the widget has the focus, until a click moves it.
void showOn(QWidget* widget);

// Whether the widget has the focus and got it from the keyboard.
bool shows(const QWidget* widget);

// Strokes a focus ring along `shape` when the widget shows one: the kit's
// blue unless told otherwise.
void paintRing(QPainter& painter, const QWidget& widget, const QPainterPath& shape, const QColor& color = QColor());

} // namespace KeyboardFocus

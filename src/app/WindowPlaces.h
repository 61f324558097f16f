#pragma once
#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

class QWidget;

// Where the program's windows open.
namespace WindowPlaces {

// The settings key of the main window's last frame ("x y width height").
inline constexpr const char* kMainWindowFrameKey = "mainWindowFrame";

// The top-left corner that puts a window of `size` back where its frame was
// left, kept inside the available area of the screen that holds most of it;
// none when no screen holds enough of it to grab its title bar (the screen
// was unplugged or the layout changed).
std::optional<QPoint> restoredPosition(const QRect& savedFrame, const QList<QRect>& availableAreas, QSize size);

// A window of `size` centred over `anchor`, then moved (and, when it is taller
// or wider than the area, cut down) to lie inside `available`.
QRect centredOver(const QRect& anchor, QSize size, const QRect& available);

// The main window: remembers its frame in the settings whenever it moves or
// hides, and starts where it was left.
void rememberPlace(QWidget& window);

// Places a window (About, Help) centred over `anchor`'s frame, inside the
// available area of the anchor's screen. Its size may shrink to fit.
void placeOver(QWidget& window, const QWidget& anchor);

} // namespace WindowPlaces

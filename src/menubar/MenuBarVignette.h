#pragma once
#include <QColor>
#include <QIcon>
#include <QImage>

// The small pictures at the left of the menu rows, side × side points, drawn
// at `devicePixelRatio` and keeping their colours.
namespace MenuBarVignette {

// The image's largest centred square, clipped to the circle filling the side.
QImage ronde(const QImage& image, qreal cote, qreal devicePixelRatio = 2.0);
// A disc of the colour inset by 2 points when the side is over 15, by 1 otherwise.
QImage pastille(const QColor& color, qreal cote, qreal devicePixelRatio = 2.0);
// The named symbol at point size side − 3 in the colour; transparent when the name is unknown.
QImage symbole(const QString& name, const QColor& color, qreal cote, qreal devicePixelRatio = 2.0);

} // namespace MenuBarVignette

// The status-bar button's picture: the logo at 18 points, still, made once.
namespace CorvelleMenuBarIcon {
const QImage& image();
QIcon icon();
} // namespace CorvelleMenuBarIcon

// A coloured symbol for menu commands; the plain symbol when it cannot be coloured.
namespace MenuIcon {
QIcon coloredSymbol(const QString& name, const QColor& color);
} // namespace MenuIcon

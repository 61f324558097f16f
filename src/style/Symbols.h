#pragma once
#include <QColor>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QString>

class QPainter;

// The system symbol images the windows and menus name ("play.fill",
// "person.crop.circle.fill" …), drawn from one open icon set (Material
// Symbols, rounded, weight 600) kept as SVG files in the resources. A name
// outside the table has no image.
namespace Symbols {

// Our symbol name → the icon file stem under ":/symbols/".
const QHash<QString, QString>& table();

bool exists(const QString& name);

// Draws the symbol in one colour so that its glyph box is `pointSize`
// points tall, centred on `center`. Does nothing for an unknown name.
void paint(QPainter& painter, const QString& name, const QPointF& center, qreal pointSize, const QColor& color);

// A side × side point image with the symbol at `pointSize` centred in it
// (at `devicePixelRatio`); a transparent image of that size for an unknown name.
QImage image(const QString& name, const QColor& color, qreal side, qreal pointSize, qreal devicePixelRatio = 2.0);

// The symbol as an icon of the given side, for buttons and menu entries;
// a null icon for an unknown name.
QIcon icon(const QString& name, const QColor& color, qreal side = 16);

} // namespace Symbols

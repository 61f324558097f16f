#pragma once
#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

// The drawing pieces of the link panel: its fonts, the program's logo and the
// few symbols the panel shows, each a tinted disc with a white glyph.
namespace PanelPainting {

QFont roundedFont(qreal pointSize, QFont::Weight weight);
QColor blue();
QColor purple();
QColor red();

// The logo at rect (a square), not animated.
void drawCorvelleIcon(QPainter& painter, const QRectF& rect);
// "arrow.right.circle.fill", "arrow.up.forward.app.fill", "xmark.circle.fill",
// "person.crop.circle.badge.plus", "chevron.up.circle.fill"; nothing for another name.
void drawSymbol(QPainter& painter, const QRectF& rect, const QString& name, const QColor& tint);

} // namespace PanelPainting

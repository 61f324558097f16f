#pragma once
#include <QColor>
#include <QFont>
#include <QLinearGradient>
#include <QPainterPath>
#include <QRectF>

class QPainter;
class QWidget;

// Colours, fonts and shapes shared by every window. Lengths are in points,
// which Qt lays out as device-independent pixels.
namespace Theme {

// The plain background of the small windows and sheets: sRGB (0.96, 0.97, 1.0).
const QColor& premiumBackground();

// The system's named colours (light appearance).
QColor red();
QColor orange();
QColor yellow();
QColor green();
QColor mint();
QColor teal();
QColor cyan();
QColor blue();
QColor indigo();
QColor purple();
QColor pink();
QColor brown();
QColor gray();
// The highlight behind a selected menu row.
QColor selectedContentBackground();
// Text colours: primary, secondary and tertiary labels.
QColor label(bool dark = false);
QColor secondaryLabel(bool dark = false);
QColor tertiaryLabel(bool dark = false);

// A colour by its system name ("red", "indigo" …); gray for an unknown name.
QColor named(const QString& name);

QColor withAlpha(const QColor& color, qreal alpha);
QColor white(qreal alpha);
QColor black(qreal alpha);
// Raises each of r, g, b by `amount` (0…1), keeping alpha.
QColor brightened(const QColor& color, qreal amount);
// Linear blend from a to b (t may overshoot slightly during spring motion).
QColor mix(const QColor& a, const QColor& b, qreal t);
qreal lerp(qreal a, qreal b, qreal t);

// The soft top-to-bottom gradient a tint fills a shape with.
QLinearGradient tintGradient(const QColor& tint, const QRectF& rect);

// Whether the widget shows the dark appearance (dark window colour).
bool isDark(const QWidget* widget);

// The system font at `size` points (fractions kept); `rounded` takes the
// installed rounded family (Quicksand on Debian, see scripts/install-deps.sh).
QFont font(qreal size, QFont::Weight weight = QFont::Normal, bool rounded = false);
// A font's size in points as font() was given it.
qreal fontSize(const QFont& font);

// Qt's font engines work in whole pixels, so a widget's 12.5-point text is
// drawn at 13. Painted text keeps its fraction through these: a font four
// times larger, drawn and measured at a quarter scale. Whole sizes draw as usual.
void drawText(QPainter& painter, const QRectF& rect, int flags, const QString& text, const QFont& font);
qreal textWidth(const QFont& font, const QString& text);
qreal lineHeight(const QFont& font);
QString elidedText(const QFont& font, const QString& text, Qt::TextElideMode mode, qreal width);

// A rounded rectangle with the continuous (curvature-matched) corners of the
// platform's shapes.
QPainterPath continuousRoundedRect(const QRectF& rect, qreal radius);

// Cubic ease-in-out as the declarative toolkit defines it (0.42, 0, 0.58, 1).
qreal easeInOut(qreal t);

} // namespace Theme

/*
 * Supplies the colours, fonts, text drawing, shapes and easing that painting code draws with. The
 * colour helpers rest on withAlpha(), through which white(), black() and the transparent cases of
 * mix() pass. Font sizes cross logicalDpi() both ways: font() turns layout units into Qt points
 * and fontSize() turns them back. The four text functions share one test for a fractional size, so
 * text is drawn, measured and elided at the same scale. The colour table, the list of installed
 * families and the easing curve are built on first use and then kept.
 */
#include "style/Theme.h"

#include <QApplication>
#include <QEasingCurve>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QGuiApplication>
#include <QScreen>
#include <QPalette>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace Theme {

const QColor& premiumBackground()
{
    static const QColor color = QColor::fromRgbF(0.96f, 0.97f, 1.0f);
    return color;
}

QColor red() { return QColor(255, 59, 48); }
QColor orange() { return QColor(255, 149, 0); }
QColor yellow() { return QColor(255, 204, 0); }
QColor green() { return QColor(52, 199, 89); }
QColor mint() { return QColor(0, 199, 190); }
QColor teal() { return QColor(48, 176, 199); }
QColor cyan() { return QColor(50, 173, 230); }
QColor blue() { return QColor(0, 122, 255); }
QColor indigo() { return QColor(88, 86, 214); }
QColor purple() { return QColor(175, 82, 222); }
QColor pink() { return QColor(255, 45, 85); }
QColor brown() { return QColor(162, 132, 94); }
QColor gray() { return QColor(142, 142, 147); }
QColor selectedContentBackground() { return QColor(0, 100, 225); }

// The label colours are translucent black or white, so they take on some of whatever they are
// painted over.
QColor label(bool dark) { return dark ? white(0.85) : black(0.85); }
QColor secondaryLabel(bool dark) { return dark ? white(0.55) : black(0.5); }
QColor tertiaryLabel(bool dark) { return dark ? white(0.25) : black(0.26); }

QColor named(const QString& name)
{
    // Holds functions rather than colours, so only the matching one is called. The search is exact
    // and case-sensitive.
    static const QList<std::pair<QString, QColor (*)()>> table = {
        {QStringLiteral("red"), red},       {QStringLiteral("orange"), orange}, {QStringLiteral("yellow"), yellow},
        {QStringLiteral("green"), green},   {QStringLiteral("mint"), mint},     {QStringLiteral("teal"), teal},
        {QStringLiteral("cyan"), cyan},     {QStringLiteral("blue"), blue},     {QStringLiteral("indigo"), indigo},
        {QStringLiteral("purple"), purple}, {QStringLiteral("pink"), pink},     {QStringLiteral("brown"), brown},
        {QStringLiteral("gray"), gray},
    };
    for (const auto& [key, make] : table)
        if (key == name)
            return make();
    return gray();
}

QColor withAlpha(const QColor& color, qreal alpha)
{
    QColor c = color;
    // The requested alpha multiplies the colour's own instead of replacing it: a colour at 0.5
    // asked for 0.5 ends at 0.25. An opaque colour simply takes the requested value.
    c.setAlphaF(float(std::clamp(alpha, 0.0, 1.0) * color.alphaF()));
    return c;
}

QColor white(qreal alpha) { return withAlpha(Qt::white, alpha); }
QColor black(qreal alpha) { return withAlpha(Qt::black, alpha); }

QColor brightened(const QColor& color, qreal amount)
{
    // Each channel is clamped on its own, so a channel near full stops at 1 while the others still
    // rise. With 0.09, blue() goes from (0, 0.48, 1) to about (0.09, 0.57, 1).
    const auto up = [amount](float v) { return float(std::clamp(v + amount, 0.0, 1.0)); };
    return QColor::fromRgbF(up(color.redF()), up(color.greenF()), up(color.blueF()), color.alphaF());
}

QColor mix(const QColor& a, const QColor& b, qreal t)
{
    // t is not clamped, only the resulting channel is, so an overshooting t stays a valid colour.
    const auto m = [t](float x, float y) { return float(std::clamp(x + (y - x) * t, 0.0, 1.0)); };
    // Blending through a transparent end keeps the other end's hue.
    const QColor from = a.alpha() == 0 ? withAlpha(b, 0) : a;
    // Qt's transparent colour is black at alpha 0, and blending towards it directly would darken
    // the midpoint. Halfway from transparent to red is therefore red at half opacity.
    const QColor to = b.alpha() == 0 ? withAlpha(a, 0) : b;
    return QColor::fromRgbF(m(from.redF(), to.redF()), m(from.greenF(), to.greenF()), m(from.blueF(), to.blueF()),
                            m(from.alphaF(), to.alphaF()));
}

qreal lerp(qreal a, qreal b, qreal t) { return a + (b - a) * t; }

QLinearGradient tintGradient(const QColor& tint, const QRectF& rect)
{
    // A colour's automatic gradient: a little lighter at the top, a little deeper at the bottom.
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0.0, brightened(tint, 0.09));
    QColor bottom = tint;
    // Only the HSV value drops, to 93 percent, so hue and saturation hold. A grey has hue -1,
    // which setHsvF() accepts.
    bottom.setHsvF(tint.hsvHueF(), tint.hsvSaturationF(), std::max(0.0f, tint.valueF() * 0.93f), tint.alphaF());
    gradient.setColorAt(1.0, bottom);
    return gradient;
}

bool isDark(const QWidget* widget)
{
    // Without a widget the application's palette decides.
    const QPalette palette = widget ? widget->palette() : QApplication::palette();
    return palette.color(QPalette::Window).lightnessF() < 0.45;
}

namespace {

// Points are laid out as device-independent pixels, while Qt's point sizes
// follow the screen's logical resolution (96 per inch here, 72 on macOS).
qreal logicalDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Falls back to 96 when there is no screen or it reports no usable resolution, since font()
    // divides by this value.
    const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    return dpi > 0 ? dpi : 96.0;
}

// The installed rounded family for a weight. Debian's Quicksand comes as
// separate families per weight (Light, Regular/Bold, Medium).
QString roundedFamily(QFont::Weight weight)
{
    struct Candidate {
        const char* family;
        QFont::Weight from;
        QFont::Weight to;
    };
    // The order is the preference: the first installed family whose weight range holds the request
    // wins. DemiBold passes over the Light and Medium entries and can reach plain Quicksand, while
    // Medium takes Quicksand Medium before it.
    static const Candidate candidates[] = {
        {"SF Pro Rounded", QFont::Thin, QFont::Black},
        {"Quicksand Light", QFont::Thin, QFont::Light},
        {"Quicksand Medium", QFont::Medium, QFont::Medium},
        {"Quicksand", QFont::Thin, QFont::Black},
        {"Nunito", QFont::Thin, QFont::Black},
        {"Varela Round", QFont::Thin, QFont::Black},
    };
    // Read once, so a font family added after the first rounded request is not noticed.
    static const QStringList installed = QFontDatabase::families();
    for (const Candidate& c : candidates)
        if (weight >= c.from && weight <= c.to && installed.contains(QLatin1String(c.family)))
            return QString::fromLatin1(c.family);
    return QString();
}

} // namespace

QFont font(qreal size, QFont::Weight weight, bool rounded)
{
    // Starts from the application font, which also stays the family when no rounded one is
    // installed.
    QFont f = QApplication::font();
    if (rounded) {
        const QString family = roundedFamily(weight);
        if (!family.isEmpty())
            f.setFamily(family);
    }
    // A fractional size keeps its fraction (12.5 is not 13).
    f.setPointSizeF(std::max(0.5, size) * 72.0 / logicalDpi());
    f.setWeight(weight);
    return f;
}

qreal fontSize(const QFont& font)
{
    // A font set in pixels already has its size in layout units. One set in points reports -1 here
    // and is converted back: 9.375 points at 96 dots per inch give 12.5.
    if (font.pixelSize() > 0)
        return font.pixelSize();
    return font.pointSizeF() * logicalDpi() / 72.0;
}

namespace {

constexpr qreal kTextScale = 4.0;

bool isFractional(const QFont& font)
{
    const qreal size = fontSize(font);
    // The tolerance absorbs the rounding error of the trip through points, so a font made at 12
    // still counts as whole.
    return std::abs(size - std::round(size)) > 0.001;
}

QFont magnified(const QFont& font)
{
    QFont big = font;
    // 12.5 becomes 50, a whole size. Halves and quarters come out whole at this factor.
    big.setPointSizeF(font.pointSizeF() * kTextScale);
    return big;
}

} // namespace

void drawText(QPainter& painter, const QRectF& rect, int flags, const QString& text, const QFont& font)
{
    painter.save();
    // A font set in pixels has a point size of -1, which cannot be multiplied, so it is drawn
    // directly.
    if (!isFractional(font) || font.pointSizeF() <= 0) {
        painter.setFont(font);
        painter.drawText(rect, flags, text);
    } else {
        painter.setFont(magnified(font));
        // The painter shrinks by the factor the font and the rectangle grow by, so the text lands
        // where the caller asked. The surrounding save and restore keep the scale and font from
        // leaking into later painting.
        painter.scale(1 / kTextScale, 1 / kTextScale);
        painter.drawText(QRectF(rect.topLeft() * kTextScale, rect.size() * kTextScale), flags, text);
    }
    painter.restore();
}

qreal textWidth(const QFont& font, const QString& text)
{
    // Must choose as drawText() does, or the measured width would not match the drawn text.
    if (!isFractional(font) || font.pointSizeF() <= 0)
        return QFontMetricsF(font).horizontalAdvance(text);
    return QFontMetricsF(magnified(font)).horizontalAdvance(text) / kTextScale;
}

qreal lineHeight(const QFont& font)
{
    if (!isFractional(font) || font.pointSizeF() <= 0)
        return QFontMetricsF(font).height();
    return QFontMetricsF(magnified(font)).height() / kTextScale;
}

QString elidedText(const QFont& font, const QString& text, Qt::TextElideMode mode, qreal width)
{
    if (!isFractional(font) || font.pointSizeF() <= 0)
        return QFontMetricsF(font).elidedText(text, mode, width);
    // The available width is scaled up to match the larger font. The result is a string, so
    // nothing has to be scaled back.
    return QFontMetricsF(magnified(font)).elidedText(text, mode, width * kTextScale);
}

QPainterPath continuousRoundedRect(const QRectF& rect, qreal radius)
{
    QPainterPath path;
    if (rect.isEmpty())
        return path;
    // The corner runs 1.528 radii along each edge, in three cubic pieces whose
    // curvature grows smoothly from the straight edge.
    constexpr qreal reach = 1.52866483;
    // Two corners must fit on the shorter side, each taking reach × r of it. For a side of 40 the
    // radius is capped at about 13.1, so a request for 20 gives 13.1 and the curves meet in the
    // middle.
    const qreal r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2.0 / reach);
    if (r <= 0) {
        path.addRect(rect);
        return path;
    }
    // One corner, expressed with the unit vectors along the incoming edge (u)
    // and towards the next edge (v) from the corner point c.
    const auto corner = [&](QPointF c, QPointF u, QPointF v) {
        // Steps back from the corner by a radii along the incoming edge and on by b radii along
        // the next one. The points mirror each other, so the corner is symmetric about its
        // diagonal.
        const auto p = [&](qreal a, qreal b) { return c - u * (a * r) + v * (b * r); };
        // Draws the straight edge up to where the curve starts.
        path.lineTo(p(reach, 0));
        path.cubicTo(p(1.08849323, 0), p(0.86840689, 0), p(0.63149399, 0.07491100));
        path.cubicTo(p(0.37282392, 0.16905899), p(0.16905899, 0.37282392), p(0.07491100, 0.63149399));
        path.cubicTo(p(0, 0.86840689), p(0, 1.08849323), p(0, reach));
    };
    // Starts just past the top-left corner and goes clockwise. The last corner ends on this same
    // point, so closing the path adds no visible edge.
    path.moveTo(rect.left() + reach * r, rect.top());
    corner(rect.topRight(), QPointF(1, 0), QPointF(0, 1));
    corner(rect.bottomRight(), QPointF(0, 1), QPointF(-1, 0));
    corner(rect.bottomLeft(), QPointF(-1, 0), QPointF(0, -1));
    corner(rect.topLeft(), QPointF(0, -1), QPointF(1, 0));
    path.closeSubpath();
    return path;
}

qreal easeInOut(qreal t)
{
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
        return c;
    }();
    // Progress outside 0…1 is held at the ends. The curve is symmetric, so 0.5 gives 0.5.
    return curve.valueForProgress(std::clamp(t, 0.0, 1.0));
}

} // namespace Theme

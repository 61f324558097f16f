/*
 * Draws the small pictures for menu rows and the status bar. The disc and the round picture begin
 * on a transparent square canvas that carries its own pixel ratio, so the painting code works in
 * points whatever the screen. Symbols are left to the Symbols helpers, and the logo is rendered
 * once, then shared by each later caller.
 */
#include "menubar/MenuBarVignette.h"

#include "style/CorvelleIcon.h"
#include "style/Symbols.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

#include <cmath>

namespace MenuBarVignette {

namespace {
QImage blank(qreal cote, qreal dpr)
{
    // Rounds up so a fractional scale cuts nothing off: 18 points at 1.25 is 22.5, hence 23
    // pixels. The minimum of 1 avoids a null QImage, which could not be painted on.
    const int pixels = std::max(1, int(std::ceil(cote * dpr)));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(dpr);
    return image;
}
} // namespace

QImage ronde(const QImage& image, qreal cote, qreal dpr)
{
    QImage out = blank(cote, dpr);
    if (image.isNull())
        return out;
    // Centres the crop: a 200 × 100 image gives a side of 100 and a square starting at (50, 0).
    const int side = std::min(image.width(), image.height());
    const QRect square((image.width() - side) / 2, (image.height() - side) / 2, side, side);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, cote, cote));
    p.setClipPath(circle);
    p.drawImage(QRectF(0, 0, cote, cote), image, square);
    return out;
}

QImage pastille(const QColor& color, qreal cote, qreal dpr)
{
    QImage out = blank(cote, dpr);
    // A side of 16 gives an inset of 2 and a disc 12 wide; a side of 15 gives 1 and 13.
    const qreal inset = cote > 15 ? 2.0 : 1.0;
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(QRectF(inset, inset, cote - 2 * inset, cote - 2 * inset));
    return out;
}

QImage symbole(const QString& name, const QColor& color, qreal cote, qreal dpr)
{
    return Symbols::image(name, color, cote, cote - 3.0, dpr);
}

} // namespace MenuBarVignette

namespace CorvelleMenuBarIcon {

const QImage& image()
{
    // Made once, on first use, at the screen's scale (2 without a screen).
    static const QImage made = [] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const qreal dpr = screen ? screen->devicePixelRatio() : 2.0;
        QImage rendered = CorvelleIcon::render(18, dpr);
        // An empty picture of the same size and scale replaces a failed render, so callers never
        // receive a null image.
        if (rendered.isNull()) {
            rendered = QImage(qCeil(18 * dpr), qCeil(18 * dpr), QImage::Format_ARGB32_Premultiplied);
            rendered.fill(Qt::transparent);
            rendered.setDevicePixelRatio(dpr);
        }
        return rendered;
    }();
    return made;
}

QIcon icon()
{
    QIcon result;
    result.addPixmap(QPixmap::fromImage(image()));
    return result;
}

} // namespace CorvelleMenuBarIcon

namespace MenuIcon {

QIcon coloredSymbol(const QString& name, const QColor& color)
{
    // Every symbol of the set takes a colour, so there is no plain fallback to make.
    return Symbols::icon(name, color, 16);
}

} // namespace MenuIcon

/*
 * Paints a gradient square with a white symbol on top, checking its input first so that unusable
 * arguments give no image.
 */
#include "ui/AvatarFactory.h"

#include "style/Symbols.h"
#include "style/Theme.h"

#include <QLinearGradient>
#include <QPainter>

namespace AvatarFactory {

std::optional<QImage> image(const QString& symbol, const QColor& color, int side)
{
    if (side < 1 || !Symbols::exists(symbol) || !color.isValid())
        return std::nullopt;
    QImage canvas(side, side, QImage::Format_ARGB32_Premultiplied);
    // Qt returns a null image when the pixels cannot be allocated.
    if (canvas.isNull())
        return std::nullopt;
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF square(0, 0, side, side);
    QLinearGradient gradient(square.topLeft(), square.bottomRight());
    // withAlpha() multiplies, so a colour already at 0.5 opacity starts at 0.475.
    gradient.setColorAt(0, Theme::withAlpha(color, 0.95));
    gradient.setColorAt(1, Theme::withAlpha(color, 0.6));
    painter.fillRect(square, gradient);
    Symbols::paint(painter, symbol, square.center(), side * 0.44, Qt::white);
    painter.end();
    return canvas;
}

} // namespace AvatarFactory

/*
 * Crops and scales in one draw call, then encodes to PNG in memory; a failed encode returns
 * nothing, as does unusable input.
 */
#include "clones/PngSquare.h"

#include <QBuffer>
#include <QPainter>

std::optional<QByteArray> pngSquare(const QImage& image, int side)
{
    if (image.isNull() || side <= 0)
        return std::nullopt;
    const int crop = std::min(image.width(), image.height());
    // A 300 × 201 image gives crop 201 at x = 49, dropping 49 columns on the left and 50 on the
    // right.
    const QRect source((image.width() - crop) / 2, (image.height() - crop) / 2, crop, crop);

    QImage square(side, side, QImage::Format_RGBA8888);
    // A new QImage starts uninitialised, and translucent source pixels blend with what is there.
    square.fill(Qt::transparent);
    {
        QPainter painter(&square);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, side, side), image, source);
    }
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    if (!square.save(&buffer, "PNG"))
        return std::nullopt;
    return data;
}

#pragma once
#include <QByteArray>
#include <QImage>
#include <optional>

// The centred square of the image (side = the smaller of width and height)
// drawn into a side × side RGBA bitmap, encoded as PNG. Nothing for an empty image.
std::optional<QByteArray> pngSquare(const QImage& image, int side);

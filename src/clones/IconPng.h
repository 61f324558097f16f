#pragma once
#include <QByteArray>
#include <QImage>

#include <functional>

// PNG encoding tuned for icon bitmaps: 8-bit RGBA, the "Sub" filter on every
// row and fast deflate, row by row without a converted copy of the
// image (the painter's premultiplied format is taken as it is). Flat colours
// and horizontal bands (the tile's vertical gradient) shrink to almost
// nothing, several times faster than a general encoder's adaptive filtering.
// Empty for a null image.
QByteArray encodeIconPng(const QImage& image);

// The same for a picture made a band of rows at a time: `rowsFrom(firstRow)`
// gives an image as wide as the picture holding the rows from firstRow on
// (as many as it likes, at least one). Empty when a band does not fit.
QByteArray encodeIconPng(int width, int height, const std::function<QImage(int firstRow)>& rowsFrom);

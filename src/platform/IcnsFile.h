#pragma once
#include <QByteArray>
#include <QImage>
#include <QMap>

#include <optional>

namespace platform {

// An .icns file of PNG entries ("icp4" 16 … "ic09" 512, "ic10" 1024): one
// entry per image whose pixel size has an entry type, the image scaled to a
// square of that size.
QByteArray icnsFromImage(const QImage& image, const QList<int>& sizes = {16, 32, 64, 128, 256, 512});

// The PNG data of the entry of that pixel size, when the file has one; an
// entry of twice the size stands in (the "@2x" entries of the smaller ones).
std::optional<QByteArray> pngFromIcns(const QByteArray& icns, int size);

// The largest (or smallest) PNG entry whatever its type, decoded by the PNG
// reader alone; when it does not decode, the next one in that order. Nullopt
// when the data is no ICNS or holds no PNG that decodes (an older file of RLE
// or JPEG 2000 entries: the caller reads it another way). This spares the
// toolkit's own ICNS reader, which decodes every entry to find the largest
// and hands each to a search through every image-format plugin (TIFF, WebP,
// MNG… with their libraries).
enum class IcnsPick { largest, smallest };
std::optional<QImage> imageFromIcns(const QByteArray& icns, IcnsPick pick);

} // namespace platform

#pragma once
#include <QImage>
#include <QString>

namespace platform {

// The picture in a file; a null image when there is none. A file named .png
// is read by Qt's own PNG reader straight away: asked to find the reader by
// itself, Qt loads every image-format plugin (TIFF, WebP, MNG… with their
// libraries) to ask each in turn, which a program that only reads its own
// PNG files should not pay for. A file whose name lies is still read, by the
// full search.
QImage readImageFile(const QString& path);

} // namespace platform

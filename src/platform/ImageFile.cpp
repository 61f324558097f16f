/*
 * Reads a picture in up to two tries: the named PNG reader for a .png suffix, then, should that
 * fail, Qt's own search for a reader.
 */
#include "platform/ImageFile.h"

#include <QFileInfo>
#include <QImageReader>

namespace platform {

QImage readImageFile(const QString& path)
{
    QImage image;
    if (QFileInfo(path).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) == 0) {
        QImageReader png(path, "png");
        png.setAutoDetectImageFormat(false);
        if (png.read(&image))
            return image;
    }
    QImageReader any(path);
    any.read(&image);
    return image;
}

} // namespace platform

#include "ui/AvatarPhotoLibrary.h"

#include <QBuffer>
#include <QImageReader>

namespace AvatarPhotoLibrary {

namespace {

// A JPEG cut short still decodes, grey below the cut, with only a warning:
// one that lacks its end marker counts as damaged.
bool isTruncatedJpeg(const QByteArray& bytes)
{
    return bytes.startsWith("\xFF\xD8") && !bytes.trimmed().endsWith("\xFF\xD9");
}

QImage imageFrom(const QByteArray& bytes)
{
    if (isTruncatedJpeg(bytes))
        return QImage();
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    return reader.read();
}

} // namespace

QList<Photo> decode(const QList<Entry>& entries)
{
    QList<Photo> out;
    for (const auto& [key, text] : entries) {
        const auto bytes = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
        if (!bytes || bytes.decoded.isEmpty())
            continue;
        const QImage image = imageFrom(bytes.decoded);
        if (image.isNull())
            continue;
        out.append({key, image});
    }
    return out;
}

const QList<Photo>& decoded()
{
    static const QList<Photo> photos = decode(AvatarPhotoLibrary::photos());
    return photos;
}

} // namespace AvatarPhotoLibrary

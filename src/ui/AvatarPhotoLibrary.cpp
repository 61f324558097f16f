#include "ui/AvatarPhotoLibrary.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

// The resources live in a static library: register them explicitly, or the
// linker may leave them out.
static void registerResources()
{
    Q_INIT_RESOURCE(resources);
}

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

const QList<Entry>& photos()
{
    static const QList<Entry> entries = [] {
        registerResources();
        QList<Entry> read;
        for (const char* key : {"work", "warmth", "forest", "sea", "mountain", "tea", "bike", "animal", "travel",
                                "camera", "cars", "city"}) {
            QFile file(QStringLiteral(":/photos/") + QLatin1String(key) + QStringLiteral(".jpg"));
            read.append({QString::fromLatin1(key), file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray()});
        }
        return read;
    }();
    return entries;
}

QList<Photo> decode(const QList<Entry>& entries)
{
    QList<Photo> out;
    for (const auto& [key, bytes] : entries) {
        if (bytes.isEmpty())
            continue;
        const QImage image = imageFrom(bytes);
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

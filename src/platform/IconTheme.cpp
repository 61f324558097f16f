/*
 * Turns the icon value of a desktop entry into an image. An absolute path is read directly; a bare
 * name is searched for in each data folder, first in the hicolor theme and then in pixmaps. A file
 * that does not decode or is too large yields a null image, and the search goes on to the next
 * candidate.
 */
#include "platform/IconTheme.h"
#include "platform/DesktopEntryFile.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>

namespace platform {

namespace {

QImage readImage(const QString& path, int preferredSize)
{
    QImageReader reader(path);
    // A vector icon is drawn at the size asked for.
    if (path.endsWith(QLatin1String(".svg")) || path.endsWith(QLatin1String(".svgz")))
        reader.setScaledSize(QSize(preferredSize, preferredSize));
    const QImage image = reader.read();
    // An icon larger than anything we draw is a decoding risk, not a need.
    if (image.isNull() || image.width() > 4096 || image.height() > 4096)
        return {};
    return image;
}

} // namespace

QImage iconForDesktopEntry(const QString& icon, int preferredSize)
{
    if (icon.isEmpty())
        return {};
    if (QDir::isAbsolutePath(icon))
        return QFileInfo(icon).isFile() ? readImage(icon, preferredSize) : QImage();
    // A relative path with folders in it is neither form, and could lead outside the icon folders.
    if (icon.contains(QLatin1Char('/')))
        return {};
    // Largest first, whatever size was asked for: preferredSize only sets how vector icons are
    // drawn, so a bitmap may come back larger or smaller.
    static const int sizes[] = {1024, 512, 256, 192, 128, 96, 64, 48, 32, 24, 16};
    // Folder order outranks size: a 16-pixel icon in the first folder wins over a 512-pixel one in
    // the second.
    for (const QString& data : dataFolders()) {
        const QString theme = joinPath(data, QStringLiteral("icons/hicolor"));
        const QString scalable = QStringLiteral("%1/scalable/apps/%2.svg").arg(theme, icon);
        if (QFileInfo(scalable).isFile())
            if (const QImage image = readImage(scalable, preferredSize); !image.isNull())
                return image;
        for (const int size : sizes) {
            const QString png = QStringLiteral("%1/%2x%2/apps/%3.png").arg(theme).arg(size).arg(icon);
            if (QFileInfo(png).isFile())
                if (const QImage image = readImage(png, preferredSize); !image.isNull())
                    return image;
        }
        for (const char* extension : {".png", ".svg", ".xpm"}) {
            const QString pixmap = joinPath(data, QStringLiteral("pixmaps/") + icon + QLatin1String(extension));
            if (QFileInfo(pixmap).isFile())
                if (const QImage image = readImage(pixmap, preferredSize); !image.isNull())
                    return image;
        }
    }
    return {};
}

} // namespace platform

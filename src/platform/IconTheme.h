#pragma once
#include <QImage>
#include <QString>

namespace platform {

// The image a desktop entry's Icon value names: an absolute file, or a name
// looked up, largest first, in the hicolor theme and the pixmaps folder of
// each data folder (see dataFolders). A null image when nothing is found or
// the file is not an image.
QImage iconForDesktopEntry(const QString& icon, int preferredSize = 512);

} // namespace platform

/*
 * Reads the link count with lstat, so a symbolic link reports its own count, not its target's.
 */
#include "platform/HardLinks.h"

#include <QFile>

#include <sys/stat.h>

namespace platform {

std::optional<qint64> hardLinkCount(const QString& path)
{
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return qint64(st.st_nlink);
}

} // namespace platform

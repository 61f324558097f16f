#pragma once
#include "platform/Error.h"
#include <QString>

namespace platform {

// Copies a file or a whole folder so that the copy shares its blocks with the
// original (a reflink of every regular file). Fails, leaving nothing at the
// destination, when the file system cannot share blocks or the destination
// exists; callers then fall back to copyItem.
bool cloneItem(const QString& source, const QString& destination, Error* error = nullptr);

// Copies a file or a whole folder. Symbolic links are copied as links (never
// followed); permission bits and modification times are kept. Fails when the
// destination exists or lies inside the source. On failure whatever was
// already copied stays, as a partial copy.
bool copyItem(const QString& source, const QString& destination, Error* error = nullptr);

// Like copyItem, but each regular file shares what the file system lets it
// share: its blocks (a reflink), else the file itself (a hard link, for files
// without extended attributes), else nothing (a copy). Whoever writes into
// the result must replace files (write aside, then rename) rather than write
// into them, or the write would reach the source.
bool copyItemSharingFiles(const QString& source, const QString& destination, Error* error = nullptr);

} // namespace platform

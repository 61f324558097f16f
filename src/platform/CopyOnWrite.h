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

} // namespace platform

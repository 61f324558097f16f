#pragma once
#include "platform/Error.h"
#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {

// File operations for writing inside a folder we own (a profile app) without
// ever reaching through a symbolic link to a file elsewhere.

// The path with every symbolic link resolved; nothing when it does not exist.
std::optional<QString> realPath(const QString& path);
// Whether the item at path would be created or replaced inside folder: the
// folder holding it, once resolved, is the folder itself or lies inside it.
// The last component itself may be a link; writes replace it.
bool isPlacedInside(const QString& path, const QString& folder);
// Whether path, with every link resolved, is folder or lies inside it.
bool resolvesInside(const QString& path, const QString& folder);

// Writes the data beside the target and renames it into place: readers see the
// old file or the new one, and a symbolic link at the path is replaced, not
// written through. The new file gets the permission bits `mode`.
bool replaceFile(const QString& path, const QByteArray& data, int mode = 0644, Error* error = nullptr);

// POSIX permission bits of a regular file (links are left alone).
bool setPermissions(const QString& path, int mode);
// Whether a regular file (links followed) may be executed.
bool isExecutableFile(const QString& path);
// Modification time in seconds since 1970, fractions included.
std::optional<double> modificationTime(const QString& path);
// Sets the modification time of the item itself (not a link's target) to now.
bool touchModificationTime(const QString& path);

} // namespace platform

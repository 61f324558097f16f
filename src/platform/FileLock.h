#pragma once
#include <QString>

namespace platform {

// The pid of a process holding an advisory record lock (fcntl) on the file that
// would block a write lock over the whole file; 0 when none, or when the file
// cannot be opened or queried. Only asks: never takes a lock.
int writeLockHolder(const QString& path);

} // namespace platform

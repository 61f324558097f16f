#pragma once
#include <QString>

namespace platform {

// The path with every symbolic link and "." or ".." resolved, the form in
// which the system reports the paths of running processes. The part that does
// not exist yet is appended as written (cleaned), so a bundle that is not
// built yet still resolves to where it will be. Empty for an empty path.
QString resolvedPath(const QString& path);

} // namespace platform

#pragma once
#include "platform/Error.h"
#include <QString>

namespace platform {

// Moves a file or folder to the user's freedesktop Trash, where the file
// manager and the standard tools can restore it. The original path is written
// percent-encoded into the .trashinfo record, as the Trash format requires.
bool moveItemToTrash(const QString& path, Error* error = nullptr);

} // namespace platform

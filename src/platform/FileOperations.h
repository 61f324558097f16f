#pragma once
#include "platform/Error.h"
#include <QString>

namespace platform {

// Removes a file, a link or a whole folder. False when something stayed.
bool removeItem(const QString& path);
// Moves an item; fails, leaving both in place, when the destination exists.
bool moveItem(const QString& from, const QString& to, Error* error = nullptr);

} // namespace platform

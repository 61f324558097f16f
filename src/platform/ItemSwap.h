#pragma once
#include "platform/Error.h"
#include <QString>

namespace platform {

// Puts a finished item at the destination in one step: whoever looks at the
// destination sees either the old item or the new one, never a mix. A
// destination that exists is exchanged with the staged item, and the old one
// (then at the staged path) is removed. Both must lie on one file system.
bool moveIntoPlace(const QString& staged, const QString& destination, Error* error = nullptr);

// Whether a process with this id exists (of any user). Used to tell the
// leftovers of a dead process from those of a running one.
bool processExists(qint64 pid);

} // namespace platform

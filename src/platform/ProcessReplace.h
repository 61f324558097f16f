#pragma once
#include "platform/Error.h"

#include <QString>
#include <QStringList>

namespace platform {

// Replaces the running process with `program` started with `arguments` (same
// pid, same environment). Returns only when that fails, with the error set.
void replaceProcess(const QString& program, const QStringList& arguments, Error* error = nullptr);

} // namespace platform

#pragma once
#include <QString>

namespace platform {

// One console line, prefixed "[Corvelle] ", on standard error (the system log here).
void log(const QString& line);

} // namespace platform

#pragma once
#include <QString>

#include <optional>

namespace platform {

// The process of this host that holds a Chromium data folder: its
// SingletonLock is a symbolic link to "<host>-<pid>" while the browser runs
// (and stays behind after a crash, so the process must still exist).
std::optional<int> chromiumSingletonPid(const QString& dataFolder);

} // namespace platform

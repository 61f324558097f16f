#pragma once
#include <QString>

namespace platform {

// The live process that holds a Chromium-family data folder: its
// "SingletonLock" is a symbolic link to "<host>-<pid>" while the browser
// runs, and stays behind, stale, when it is killed. 0 when no live process on
// this machine holds it.
int browserSingletonHolder(const QString& dataFolder);

} // namespace platform

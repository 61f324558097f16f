#include "model/QLR.h"
#include "platform/ChildProcess.h"
#include "platform/FileLock.h"
#include "platform/Paths.h"

namespace {
// `open` returns once the application runs or has the link; this bound only
// keeps a stuck tool from holding its caller for ever.
constexpr int kOpenTimeoutMs = 60000;
} // namespace

void QLR::runOpenWithArguments(const QStringList& arguments)
{
    platform::runChildProcess(platform::toolPath(QStringLiteral("open")), arguments, kOpenTimeoutMs);
}

void QLR::openFirefoxProfilesWindow(const QString& version)
{
    runOpenWithArguments({QStringLiteral("-n"), QStringLiteral("-a"), getFirefoxPath(version), QStringLiteral("--args"),
                          QStringLiteral("--profilemanager")});
}

void QLR::launchCloneApp(const QString& clonePath)
{
    runOpenWithArguments({QStringLiteral("-n"), QStringLiteral("-a"), clonePath});
}

void QLR::openURL(const QString& url, const QString& appPath)
{
    runOpenWithArguments({QStringLiteral("-a"), appPath, url});
}

int QLR::lockHolderForProfileDirectory(const QString& directory)
{
    if (directory.isEmpty())
        return 0;
    return platform::writeLockHolder(platform::joinPath(directory, QStringLiteral(".parentlock")));
}

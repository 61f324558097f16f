#include "platform/BrowserSingleton.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <csignal>
#include <unistd.h>

namespace platform {

int browserSingletonHolder(const QString& dataFolder)
{
    if (dataFolder.isEmpty())
        return 0;
    const QByteArray lock = QFile::encodeName(dataFolder + QStringLiteral("/SingletonLock"));
    char target[512];
    const ssize_t length = ::readlink(lock.constData(), target, sizeof target - 1);
    if (length <= 0)
        return 0;
    const QByteArray text(target, int(length));
    const qsizetype dash = text.lastIndexOf('-');
    if (dash <= 0)
        return 0;
    char host[HOST_NAME_MAX + 1] = {};
    if (::gethostname(host, sizeof host - 1) != 0 || text.left(dash) != QByteArray(host))
        return 0; // another machine's lock (a shared home folder) says nothing about this one
    bool ok = false;
    const int pid = text.mid(dash + 1).toInt(&ok);
    if (!ok || pid <= 0)
        return 0;
    // Alive, and ours or another's: EPERM still means the process exists.
    if (::kill(pid, 0) != 0 && errno != EPERM)
        return 0;
    return pid;
}

} // namespace platform

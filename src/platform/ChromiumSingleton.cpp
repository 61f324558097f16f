/*
 * Reads the lock link's own text, splits it into host and pid, and returns the pid only when the
 * host is this one and the process exists.
 */
#include "platform/ChromiumSingleton.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace platform {

std::optional<int> chromiumSingletonPid(const QString& dataFolder)
{
    const QByteArray lock = QFile::encodeName(dataFolder + QStringLiteral("/SingletonLock"));
    char target[512];
    const ssize_t length = ::readlink(lock.constData(), target, sizeof target - 1);
    if (length <= 0)
        return std::nullopt;
    const QString text = QString::fromLocal8Bit(target, length);
    // Host names may hold dashes, so the last one splits: "my-pc-4321" gives "my-pc" and 4321.
    const qsizetype dash = text.lastIndexOf(QLatin1Char('-'));
    if (dash <= 0)
        return std::nullopt;
    if (text.left(dash) != QSysInfo::machineHostName())
        return std::nullopt;
    bool ok = false;
    const int pid = text.mid(dash + 1).toInt(&ok);
    if (!ok || pid <= 1)
        return std::nullopt;
    // Signal 0 only tests for existence; EPERM means another user's process.
    if (::kill(pid, 0) != 0 && errno != EPERM)
        return std::nullopt;
    return pid;
}

} // namespace platform

/*
 * Swaps finished items into place with Linux's renameat2 and tests whether process ids are in use;
 * the two functions share no state.
 */
#include "platform/ItemSwap.h"
#include "platform/FileOperations.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>

namespace platform {

bool moveIntoPlace(const QString& staged, const QString& destination, Error* error)
{
    const QByteArray from = QFile::encodeName(staged);
    const QByteArray to = QFile::encodeName(destination);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // Trying NOREPLACE first keeps the two cases apart; if EXCHANGE fails, the staged item stays
    // where it was.
    if (errno == EEXIST
        && ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE) == 0) {
        removeItem(staged); // the old item, now out of the way
        return true;
    }
    setError(error, Error{QStringLiteral("NSPOSIXErrorDomain"), errno,
                          QStringLiteral("Impossible de mettre « %1 » en place : %2")
                              .arg(destination, QString::fromLocal8Bit(std::strerror(errno)))});
    return false;
}

bool processExists(qint64 pid)
{
    // Zero and negative ids would address process groups.
    if (pid <= 0 || pid > INT32_MAX)
        return false;
    // Signal 0 sends nothing and only checks; EPERM means the process exists but belongs to
    // another user.
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

} // namespace platform

/*
 * Asks the kernel, through F_GETLK, which lock would block a write lock on the whole file.
 */
#include "platform/FileLock.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

int writeLockHolder(const QString& path)
{
    if (path.isEmpty())
        return 0;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    struct flock query {};
    query.l_type = F_WRLCK;
    query.l_whence = SEEK_SET;
    query.l_start = 0;
    query.l_len = 0; // to the end of the file
    const int result = ::fcntl(fd, F_GETLK, &query);
    ::close(fd);
    // The kernel sets F_UNLCK when nothing conflicts; otherwise it overwrites the query with the
    // blocking lock, its pid included.
    if (result == -1 || query.l_type == F_UNLCK)
        return 0;
    return int(query.l_pid);
}

} // namespace platform

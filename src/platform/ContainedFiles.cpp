/*
 * The containment tests resolve both paths with realpath before comparing them, so links and ".."
 * cannot blur the answer. replaceFile fills a temporary file and renames it over the target, but
 * does no containment test itself: a caller that needs one asks isPlacedInside first. The
 * remaining functions are thin wrappers over single system calls.
 */
#include "platform/ContainedFiles.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

Error posixError(int code, const QString& path)
{
    return Error{QStringLiteral("NSPOSIXErrorDomain"), code,
                 QStringLiteral("« %1 » : %2").arg(path, QString::fromLocal8Bit(std::strerror(code)))};
}

// The added slash keeps siblings apart: "/a/bc" is not inside "/a/b". An outer path of "/" already
// ends in one, and a second would match nothing.
bool isSameOrInside(const QString& inner, const QString& outer)
{
    return inner == outer || inner.startsWith(outer.endsWith(QLatin1Char('/')) ? outer : outer + QLatin1Char('/'));
}

} // namespace

std::optional<QString> realPath(const QString& path)
{
    char* resolved = ::realpath(QFile::encodeName(path).constData(), nullptr);
    if (!resolved)
        return std::nullopt;
    const QString result = QFile::decodeName(resolved);
    std::free(resolved);
    return result;
}

bool isPlacedInside(const QString& path, const QString& folder)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    // Only the parent is resolved, so the item need not exist yet and a link in its place is not
    // followed. A missing parent or folder gives false.
    const auto parent = realPath(info.absolutePath());
    const auto root = realPath(folder);
    return parent && root && isSameOrInside(*parent, *root);
}

bool resolvesInside(const QString& path, const QString& folder)
{
    const auto resolved = realPath(path);
    const auto root = realPath(folder);
    return resolved && root && isSameOrInside(*resolved, *root);
}

bool replaceFile(const QString& path, const QByteArray& data, int mode, Error* error)
{
    const QFileInfo info(path);
    // In the target's own folder, because rename cannot cross file systems. mkostemp replaces the
    // X's to make a name not yet in use.
    QByteArray temp = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()) + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        setError(error, posixError(errno, path));
        return false;
    }
    int code = 0;
    // A write may take only part of the data, or none when interrupted; the loop goes on from the
    // bytes already done.
    for (qsizetype done = 0; done < data.size() && code == 0;) {
        const ssize_t put = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (put < 0 && errno != EINTR)
            code = errno;
        else if (put > 0)
            done += put;
    }
    // mkostemp creates the file as 0600. The mode is set before the rename, so readers never meet
    // the target with the temporary bits, and fchmod ignores the umask.
    if (code == 0 && ::fchmod(fd, mode_t(mode)) != 0)
        code = errno;
    if (::close(fd) != 0 && code == 0)
        code = errno;
    if (code == 0 && ::rename(temp.constData(), QFile::encodeName(path).constData()) != 0)
        code = errno;
    if (code != 0) {
        ::unlink(temp.constData());
        setError(error, posixError(code, path));
        return false;
    }
    return true;
}

bool setPermissions(const QString& path, int mode)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    // chmod follows links, so the item itself is looked at first.
    if (::lstat(name.constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    return ::chmod(name.constData(), mode_t(mode)) == 0;
}

bool isExecutableFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    return ::stat(name.constData(), &st) == 0 && S_ISREG(st.st_mode) && ::access(name.constData(), X_OK) == 0;
}

std::optional<double> modificationTime(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return double(st.st_mtim.tv_sec) + double(st.st_mtim.tv_nsec) / 1e9;
}

bool touchModificationTime(const QString& path)
{
    const timespec times[2] = {{0, UTIME_OMIT}, {0, UTIME_NOW}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW) == 0;
}

} // namespace platform

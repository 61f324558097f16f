/*
 * Copies a file, a link or a whole folder in one of three modes. The public functions first call
 * checkDestination, then transfer, which walks the source recursively: it remakes links and
 * folders itself and hands regular files to transferFile, which passes Share mode on to shareFile.
 * The first failure is noted in one Failure record that travels down the calls; false then unwinds
 * the recursion, and the public function turns the record into an Error.
 */
#include "platform/CopyOnWrite.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace platform {

namespace {

// Clone: every file a reflink, or failure. Share: a reflink, else a hard
// link, else a copy, file by file. Copy: every file copied.
enum class Mode { Clone, Share, Copy };

// An errno value and the path it concerns; with an empty path the message names the source
// instead.
struct Failure {
    int code = 0;
    QByteArray path;
};

Error failureError(const Failure& failure, const QString& source)
{
    const QString where = failure.path.isEmpty() ? source : QFile::decodeName(failure.path);
    return Error{QStringLiteral("NSPOSIXErrorDomain"), failure.code,
                 QStringLiteral("Impossible de copier « %1 » : %2")
                     .arg(where, QString::fromLocal8Bit(std::strerror(failure.code)))};
}

// Returns false so that a caller can fail and return in one statement. The default code reads
// errno at the moment of the call, so where a close comes first, the caller saves errno and passes
// it.
bool fail(Failure* failure, const QByteArray& path, int code = errno)
{
    failure->code = code;
    failure->path = path;
    return false;
}

// Works on a link itself, not its target. The result is ignored: a copy with wrong times still
// counts as a copy.
void keepTimes(const QByteArray& path, const struct stat& st)
{
    const timespec times[2] = {st.st_atim, st.st_mtim};
    ::utimensat(AT_FDCWD, path.constData(), times, AT_SYMLINK_NOFOLLOW);
}

bool writeAll(int out, const char* data, ssize_t length)
{
    for (ssize_t done = 0; done < length;) {
        const ssize_t put = ::write(out, data + done, size_t(length - done));
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += put;
    }
    return true;
}

// Moves the bytes in the kernel while it can copy between these two files,
// else through a buffer, to the end of the input.
bool copyBytes(int in, int out)
{
    bool inKernel = true;
    char buffer[1 << 16];
    for (;;) {
        ssize_t moved;
        if (inKernel) {
            // Null offsets make the kernel use and advance both files' own positions, so each
            // round, and the buffered path after it, continues where the last one stopped.
            moved = ::copy_file_range(in, nullptr, out, nullptr, size_t(1) << 30, 0);
            if (moved < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)) {
                inKernel = false; // not between these files: the offsets stay where the kernel left them
                continue;
            }
        } else {
            moved = ::read(in, buffer, sizeof buffer);
            if (moved > 0 && !writeAll(out, buffer, moved))
                return false;
        }
        // Zero from either call means the end of the input; an interrupted call just goes round
        // again.
        if (moved == 0)
            return true;
        if (moved < 0 && errno != EINTR)
            return false;
    }
}

bool hasExtendedAttributes(int fd)
{
    // A failed query returns -1, which also counts as having attributes and so rules out a hard
    // link.
    return ::flistxattr(fd, nullptr, 0) != 0; // attributes, or an answer we cannot trust
}

// Declared early because shareFile and transferFile call each other. The call back passes
// Mode::Copy, so it goes no further.
bool transferFile(const QByteArray& from, const QByteArray& to, const struct stat& st, Mode mode, Failure* failure);

// A reflink where the file system can share blocks; else a hard link, unless
// the file carries extended attributes (clearing them in the copy would
// clear them in the original too); else a copy.
bool shareFile(const QByteArray& from, const QByteArray& to, const struct stat& st, Failure* failure)
{
    const int in = ::open(from.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (in < 0)
        return fail(failure, from);
    // O_EXCL refuses any existing item, and 0600 keeps the contents private until the source's
    // mode is set.
    const int out = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (out < 0) {
        const int code = errno;
        ::close(in);
        return fail(failure, to, code);
    }
    if (::ioctl(out, FICLONE, in) == 0) {
        // The mask drops the file type and keeps the permission, setuid, setgid and sticky bits:
        // 0100755 becomes 0755.
        const bool ok = ::fchmod(out, st.st_mode & 07777) == 0;
        const timespec times[2] = {st.st_atim, st.st_mtim};
        ::futimens(out, times);
        ::close(in);
        return (::close(out) == 0 && ok) || fail(failure, to);
    }
    // Asked while the source is still open. The empty output must then go, since both link and the
    // O_EXCL open in transferFile refuse a name that exists.
    const bool linkable = !hasExtendedAttributes(in);
    ::close(out);
    ::close(in);
    ::unlink(to.constData());
    // A hard link is the same file under a second name, so mode and times need no copying, and a
    // later write in place through either name shows in both.
    if (linkable && ::link(from.constData(), to.constData()) == 0)
        return true;
    return transferFile(from, to, st, Mode::Copy, failure);
}

bool transferFile(const QByteArray& from, const QByteArray& to, const struct stat& st, Mode mode, Failure* failure)
{
    if (mode == Mode::Share)
        return shareFile(from, to, st, failure);
    const int in = ::open(from.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (in < 0)
        return fail(failure, from);
    const int out = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (out < 0) {
        const int code = errno;
        ::close(in);
        return fail(failure, to, code);
    }
    bool ok = mode == Mode::Clone ? ::ioctl(out, FICLONE, in) == 0 : copyBytes(in, out);
    int code = ok ? 0 : errno;
    if (ok && ::fchmod(out, st.st_mode & 07777) != 0) {
        ok = false;
        code = errno;
    }
    if (ok) {
        // Set after the contents, since writing them moves the modification time.
        const timespec times[2] = {st.st_atim, st.st_mtim};
        ::futimens(out, times);
    }
    ::close(in);
    // Closing can report a delayed write error; it counts only if nothing failed before, so the
    // first cause is the one kept.
    if (::close(out) != 0 && ok) {
        ok = false;
        code = errno;
    }
    return ok || fail(failure, from, code);
}

bool transfer(const QByteArray& from, const QByteArray& to, Mode mode, Failure* failure)
{
    struct stat st {};
    if (::lstat(from.constData(), &st) != 0)
        return fail(failure, from);

    if (S_ISLNK(st.st_mode)) {
        QByteArray target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(from.constData(), target.data(), size_t(target.size()));
        if (length < 0)
            return fail(failure, from);
        // readlink gives a length and no terminator. The text is kept as it stands, so a relative
        // link such as "../lib" stays relative and resolves from its new place.
        target.truncate(length);
        if (::symlink(target.constData(), to.constData()) != 0)
            return fail(failure, to);
        keepTimes(to, st);
        return true;
    }
    if (S_ISREG(st.st_mode))
        return transferFile(from, to, st, mode, failure);
    if (!S_ISDIR(st.st_mode))
        return fail(failure, from, ENOTSUP); // devices, sockets and pipes have no place in a bundle

    // Writable by the owner for now, so that a read-only folder such as 0555 can be filled; its
    // real mode follows once the contents are in.
    if (::mkdir(to.constData(), 0700) != 0)
        return fail(failure, to);
    DIR* dir = ::opendir(from.constData());
    if (!dir)
        return fail(failure, from);
    bool ok = true;
    while (ok) {
        // readdir returns null both at the end and on an error, and only errno tells them apart.
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) {
            if (errno != 0)
                ok = fail(failure, from);
            break;
        }
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        ok = transfer(from + '/' + entry->d_name, to + '/' + entry->d_name, mode, failure);
    }
    ::closedir(dir);
    if (!ok)
        return false;
    if (::chmod(to.constData(), st.st_mode & 07777) != 0)
        return fail(failure, to);
    keepTimes(to, st); // after the contents, which touched the folder's own time
    return true;
}

// FTW_DP marks a folder whose contents were already visited. Returning 0 keeps the walk going even
// when one removal fails.
int removeEntry(const char* path, const struct stat*, int type, FTW*)
{
    if (type == FTW_DP)
        ::rmdir(path);
    else
        ::unlink(path);
    return 0;
}

// FTW_DEPTH visits contents before their folder, as rmdir needs, and FTW_PHYS keeps the walk from
// following links out of the tree.
void removeTree(const QByteArray& path)
{
    ::nftw(path.constData(), removeEntry, 32, FTW_DEPTH | FTW_PHYS);
}

std::optional<QByteArray> realPathOf(const QByteArray& path)
{
    char* resolved = ::realpath(path.constData(), nullptr);
    if (!resolved)
        return std::nullopt;
    QByteArray result(resolved);
    std::free(resolved);
    return result;
}

// Refuses a destination that does not start empty-handed: an existing item,
// or a folder inside the source (the copy would chase its own tail).
bool checkDestination(const QByteArray& from, const QByteArray& to, Failure* failure)
{
    struct stat st {};
    if (::lstat(from.constData(), &st) != 0)
        return fail(failure, from);
    // lstat also finds a dangling link, which counts as an existing item.
    if (::lstat(to.constData(), &st) == 0)
        return fail(failure, to, EEXIST);
    const auto source = realPathOf(from);
    // The destination does not exist yet, so its parent is resolved instead. Copying "/a/b" to
    // "/a/b/c/d" gives the parent "/a/b/c", which starts with "/a/b/" and is refused; a parent
    // "/a/bc" passes.
    const auto parent = realPathOf(QFile::encodeName(QFileInfo(QFile::decodeName(to)).absolutePath()));
    if (!parent)
        return fail(failure, to, ENOENT);
    if (source && (*parent == *source || parent->startsWith(*source + '/')))
        return fail(failure, to, EINVAL);
    return true;
}

} // namespace

bool cloneItem(const QString& source, const QString& destination, Error* error)
{
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(destination);
    Failure failure;
    if (!checkDestination(from, to, &failure)) {
        setError(error, failureError(failure, source));
        return false;
    }
    if (transfer(from, to, Mode::Clone, &failure))
        return true;
    // checkDestination found nothing at this path, so what is removed came from this attempt. When
    // that check fails, the return above leaves the existing item alone.
    removeTree(to); // nothing half-cloned stays behind
    setError(error, failureError(failure, source));
    return false;
}

namespace {

// Unlike cloneItem, this leaves whatever was copied before a failure in place.
bool copyIn(Mode mode, const QString& source, const QString& destination, Error* error)
{
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(destination);
    Failure failure;
    if (checkDestination(from, to, &failure) && transfer(from, to, mode, &failure))
        return true;
    setError(error, failureError(failure, source));
    return false;
}

} // namespace

bool copyItem(const QString& source, const QString& destination, Error* error)
{
    return copyIn(Mode::Copy, source, destination, error);
}

bool copyItemSharingFiles(const QString& source, const QString& destination, Error* error)
{
    return copyIn(Mode::Share, source, destination, error);
}

} // namespace platform

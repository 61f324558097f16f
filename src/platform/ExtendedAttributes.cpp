/*
 * Wraps the Linux calls for extended attributes and symbolic links, turning failures into empty
 * optionals or false. The readers ask for the size first, then fetch into a buffer of that size
 * and cut it to what arrived.
 */
#include "platform/ExtendedAttributes.h"

#include <QFile>

#include <cerrno>
#include <climits>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace platform {

std::optional<QStringList> extendedAttributeNames(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // The list can grow between the two calls, so a buffer found too small leads to a fresh size
    // query, four attempts in all.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = ::llistxattr(name.constData(), nullptr, 0);
        // A file system without extended attributes gives an empty list, as the file certainly has
        // none; other errors give nothing. The "l" variant examines a link itself, not its target.
        if (size < 0)
            return errno == ENOTSUP ? std::optional<QStringList>(QStringList()) : std::nullopt;
        QByteArray list(size, '\0');
        const ssize_t got = ::llistxattr(name.constData(), list.data(), size_t(list.size()));
        if (got < 0 && errno == ERANGE)
            continue; // grew in between
        if (got < 0)
            return std::nullopt;
        QStringList names;
        // The kernel returns the names one after another, each ended by a zero byte, so the split
        // leaves an empty piece at the end.
        for (const QByteArray& entry : list.left(got).split('\0'))
            if (!entry.isEmpty())
                names << QString::fromUtf8(entry);
        return names;
    }
    return std::nullopt;
}

bool setExtendedAttribute(const QString& path, const QString& name, const QByteArray& value)
{
    // Flags of 0 create the attribute or replace an existing one. Unlike the listing, this follows
    // symbolic links.
    return ::setxattr(QFile::encodeName(path).constData(), name.toUtf8().constData(), value.constData(),
                      size_t(value.size()), 0)
        == 0;
}

std::optional<QByteArray> extendedAttribute(const QString& path, const QString& name)
{
    const QByteArray file = QFile::encodeName(path);
    const QByteArray key = name.toUtf8();
    const ssize_t size = ::getxattr(file.constData(), key.constData(), nullptr, 0);
    if (size < 0)
        return std::nullopt;
    QByteArray value(size, '\0');
    const ssize_t got = ::getxattr(file.constData(), key.constData(), value.data(), size_t(value.size()));
    if (got < 0)
        return std::nullopt;
    // The value may have shrunk since the size was asked, and the unused zero bytes must not be
    // returned.
    value.truncate(got);
    return value;
}

std::optional<QString> symbolicLinkTarget(const QString& path)
{
    QByteArray target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), target.data(), size_t(target.size()));
    if (length < 0)
        return std::nullopt;
    // readlink() writes no terminator, so its returned length alone marks the end. The target is
    // returned as stored, possibly relative or dangling.
    target.truncate(length);
    return QFile::decodeName(target);
}

} // namespace platform

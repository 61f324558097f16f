/*
 * Asks realpath for the longest existing prefix of a path, then joins the missing tail back on.
 */
#include "platform/ResolvedPath.h"

#include <QDir>
#include <QFile>

#include <climits>
#include <optional>
#include <cstdlib>

namespace platform {

namespace {

std::optional<QString> realPath(const QString& path)
{
    char buffer[PATH_MAX];
    if (!::realpath(QFile::encodeName(path).constData(), buffer))
        return std::nullopt;
    return QFile::decodeName(buffer);
}

} // namespace

QString resolvedPath(const QString& path)
{
    if (path.isEmpty())
        return path;
    const QString clean = QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
    // Walk up to the deepest part that exists, resolve it, and put the rest back.
    QString existing = clean;
    QString rest;
    while (true) {
        if (const auto real = realPath(existing)) {
            if (rest.isEmpty())
                return *real;
            return real->endsWith(QLatin1Char('/')) ? *real + rest : *real + QLatin1Char('/') + rest;
        }
        const qsizetype slash = existing.lastIndexOf(QLatin1Char('/'));
        // At /name the last slash is at 0, so the root itself is not tried and the cleaned path is
        // returned.
        if (slash <= 0)
            return clean;
        // For /a/link/new/x with only /a/link present, rest grows from x to new/x while existing
        // shrinks to /a/link.
        rest = rest.isEmpty() ? existing.mid(slash + 1) : existing.mid(slash + 1) + QLatin1Char('/') + rest;
        existing = existing.left(slash);
    }
}

} // namespace platform

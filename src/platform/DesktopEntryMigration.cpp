/*
 * Carries a default-browser registration over to a new entry name and moves files out of the way.
 * renameInUserMimeappsLists() rewrites each of the user's association files line by line through
 * renamedLine() and saves only those whose text changed. keepAside() renames a file to the first
 * free ".kept" name.
 */
#include "platform/DesktopEntryMigration.h"
#include "platform/AtomicFile.h"
#include "platform/DesktopEntry.h"
#include "platform/Paths.h"

#include <QFile>
#include <QFileInfo>

namespace platform {

namespace {

// The mimeapps.list files the user owns: the settings folder's (plain and
// per desktop) and the older one among the user's desktop entries.
QStringList userMimeappsLists()
{
    // XDG_CURRENT_DESKTOP may name several desktops: "ubuntu:GNOME" adds ubuntu-mimeapps.list and
    // gnome-mimeapps.list.
    QStringList files;
    for (const QString& desktop : QString::fromLocal8Bit(qgetenv("XDG_CURRENT_DESKTOP")).split(QLatin1Char(':'), Qt::SkipEmptyParts))
        files << joinPath(preferencesDirectory(), desktop.toLower() + QStringLiteral("-mimeapps.list"));
    files << joinPath(preferencesDirectory(), QStringLiteral("mimeapps.list"))
          << joinPath(userApplicationsDirectory(), QStringLiteral("mimeapps.list"));
    return files;
}

// The line with every list item equal to `from` replaced; group headers,
// comments and other keys' items untouched.
QByteArray renamedLine(const QByteArray& line, const QByteArray& from, const QByteArray& to)
{
    const qsizetype equals = line.indexOf('=');
    if (equals <= 0 || line.startsWith('#') || line.startsWith('['))
        return line;
    QList<QByteArray> items = line.mid(equals + 1).split(';');
    // Whole items are compared, so a name that merely contains the old one is untouched. Splitting
    // and joining on ";" keeps a closing separator: "text/html=old.desktop;" stays terminated
    // after the change.
    for (QByteArray& item : items)
        if (item.trimmed() == from)
            item = to;
    return line.left(equals + 1) + items.join(';');
}

} // namespace

int renameInUserMimeappsLists(const QString& from, const QString& to)
{
    int changed = 0;
    for (const QString& path : userMimeappsLists()) {
        QFile file(path);
        // Absent lists are normal and are passed over.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = file.readAll();
        QList<QByteArray> lines = text.split('\n');
        for (QByteArray& line : lines)
            line = renamedLine(line, from.toUtf8(), to.toUtf8());
        const QByteArray renamed = lines.join('\n');
        // A failed write is not reported, only left out of the count; the remaining files are
        // still tried.
        if (renamed != text && writeFileAtomically(path, renamed, nullptr, QStringLiteral("DesktopEntry")))
            ++changed;
    }
    return changed;
}

QString keepAside(const QString& path)
{
    QString kept = path + QStringLiteral(".kept");
    // exists() follows links and is false for a dangling one, so the link test keeps such a name
    // from being taken for free.
    for (int n = 2; QFileInfo::exists(kept) || QFileInfo(kept).isSymLink(); ++n) {
        // Gives up once ".kept-999" is taken too, which bounds the search.
        if (n > 999)
            return {};
        kept = path + QStringLiteral(".kept-") + QString::number(n);
    }
    return QFile::rename(path, kept) ? kept : QString();
}

} // namespace platform

/*
 * Records chosen folders as bookmarks, counts accesses to them and passes folder requests to an
 * installed dialog. A bookmark is a binary property list of path, device and inode; resolving it
 * compares those numbers with the folder now at the path. The access counts and the chooser are
 * process-wide, each behind its own mutex.
 */
#include "platform/FolderGrants.h"
#include "platform/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QVariantMap>

#include <sys/stat.h>

namespace platform {

namespace {

const QString kKind = QStringLiteral("folder-bookmark-1");

struct Identity {
    quint64 device = 0;
    quint64 inode = 0;
};

std::optional<Identity> folderIdentity(const QString& folder)
{
    // Follows links, so a link to a folder is identified by the folder it leads to.
    struct stat info {};
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return std::nullopt;
    return Identity{quint64(info.st_dev), quint64(info.st_ino)};
}

// The total equals the sum of the counts in the table; both change under the one mutex. A folder
// is in the table only while its count is above zero.
struct AccessBook {
    QMutex mutex;
    QHash<QString, int> open;
    int total = 0;
};

AccessBook& accessBook()
{
    static AccessBook book;
    return book;
}

QMutex& chooserMutex()
{
    static QMutex mutex;
    return mutex;
}

FolderChooser& installedChooser()
{
    static FolderChooser chooser;
    return chooser;
}

} // namespace

std::optional<QByteArray> createFolderBookmark(const QString& folder)
{
    if (!folder.startsWith(QLatin1Char('/')))
        return std::nullopt;
    const QString clean = QDir::cleanPath(folder);
    const auto identity = folderIdentity(clean);
    if (!identity)
        return std::nullopt;
    QVariantMap record;
    record.insert(QStringLiteral("kind"), kKind);
    record.insert(QStringLiteral("path"), clean);
    // Stored as decimal text, so the full unsigned 64-bit range is kept without relying on the
    // property list's integer type.
    record.insert(QStringLiteral("device"), QString::number(identity->device));
    record.insert(QStringLiteral("inode"), QString::number(identity->inode));
    return serializePropertyList(record, PlistFormat::Binary);
}

std::optional<ResolvedBookmark> resolveFolderBookmark(const QByteArray& data)
{
    const auto parsed = parsePropertyList(data);
    if (!parsed || parsed->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap record = parsed->toMap();
    const QVariant kind = record.value(QStringLiteral("kind"));
    const QVariant path = record.value(QStringLiteral("path"));
    // The kind tag and the types are checked before use, so another property list is refused
    // rather than read as a bookmark.
    if (kind.typeId() != QMetaType::QString || kind.toString() != kKind || path.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString folder = path.toString();
    if (!folder.startsWith(QLatin1Char('/')))
        return std::nullopt;
    const auto identity = folderIdentity(folder);
    if (!identity)
        return std::nullopt;
    bool deviceOk = false;
    bool inodeOk = false;
    const quint64 device = record.value(QStringLiteral("device")).toString().toULongLong(&deviceOk);
    const quint64 inode = record.value(QStringLiteral("inode")).toString().toULongLong(&inodeOk);
    ResolvedBookmark resolved;
    resolved.folder = folder;
    // Missing or unreadable numbers make the bookmark stale, not invalid: the folder is still
    // returned. A folder deleted and recreated at the same path with inode 812 instead of 640 is
    // stale as well.
    resolved.stale = !deviceOk || !inodeOk || device != identity->device || inode != identity->inode;
    return resolved;
}

void startAccessingFolder(const QString& folder)
{
    AccessBook& book = accessBook();
    QMutexLocker lock(&book.mutex);
    // A folder not yet in the table starts at 0. The path is the key exactly as given, so the
    // release must use the same spelling.
    ++book.open[folder];
    ++book.total;
}

void stopAccessingFolder(const QString& folder)
{
    AccessBook& book = accessBook();
    QMutexLocker lock(&book.mutex);
    const auto it = book.open.find(folder);
    if (it == book.open.end())
        return; // never opened: nothing to release
    // Two starts and one stop leave the folder at 1; the second stop removes it.
    if (--it.value() == 0)
        book.open.erase(it);
    --book.total;
}

int openFolderAccessCount()
{
    AccessBook& book = accessBook();
    QMutexLocker lock(&book.mutex);
    return book.total;
}

void setFolderChooser(FolderChooser chooser)
{
    QMutexLocker lock(&chooserMutex());
    installedChooser() = std::move(chooser);
}

std::optional<QString> chooseFolder(const FolderChooserRequest& request)
{
    // The chooser is copied under the lock and called after its release. A modal dialog would
    // otherwise hold the mutex while open, and a chooser that called setFolderChooser would
    // deadlock.
    FolderChooser chooser;
    {
        QMutexLocker lock(&chooserMutex());
        chooser = installedChooser();
    }
    return chooser ? chooser(request) : std::nullopt;
}

} // namespace platform

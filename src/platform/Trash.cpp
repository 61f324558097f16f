#include "platform/Trash.h"
#include "platform/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

#include <sys/stat.h>

namespace platform {

namespace {

Error trashError(const QString& path)
{
    return Error::make(QStringLiteral("NSCocoaErrorDomain"), QStringLiteral("cannot move to the Trash: ") + path);
}

dev_t deviceOf(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_dev : dev_t(-1);
}

// Qt 6.4 falls back to the working folder when the home Trash is missing, so
// it is made beforehand (private to the user, as the Trash format asks).
void ensureHomeTrash(const QString& item)
{
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (dataHome.isEmpty() || deviceOf(item) != deviceOf(QDir::homePath()))
        return;
    const QString trash = dataHome + QStringLiteral("/Trash");
    for (const char* sub : {"", "/files", "/info"}) {
        const QString folder = trash + QLatin1String(sub);
        if (!QFileInfo(folder).isDir() && QDir().mkpath(folder))
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

// Qt 6.4 writes "Path=" verbatim; readers percent-decode it, so a name with
// "%" (or bytes that are not plain text) would come back elsewhere.
void escapeTrashInfoPath(const QString& pathInTrash)
{
    const QFileInfo trashed(pathInTrash);
    const QString infoPath = trashed.dir().absoluteFilePath(QStringLiteral("../info/") + trashed.fileName()
                                                            + QStringLiteral(".trashinfo"));
    QFile file(infoPath);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QList<QByteArray> lines = file.readAll().split('\n');
    file.close();
    bool changed = false;
    for (QByteArray& line : lines) {
        if (!line.startsWith("Path="))
            continue;
        const QByteArray raw = line.mid(5);
        const QByteArray escaped = QUrl::toPercentEncoding(QString::fromUtf8(raw), "/");
        if (escaped != raw) {
            line = "Path=" + escaped;
            changed = true;
        }
        break;
    }
    if (changed)
        writeFileAtomically(QDir::cleanPath(infoPath), lines.join('\n'));
}

} // namespace

bool moveItemToTrash(const QString& path, Error* error)
{
    const QFileInfo item(path);
    if (!item.exists() && !item.isSymLink()) {
        setError(error, trashError(path));
        return false;
    }
    ensureHomeTrash(item.absoluteFilePath());
    QString pathInTrash;
    if (!QFile::moveToTrash(item.absoluteFilePath(), &pathInTrash)) {
        setError(error, trashError(path));
        return false;
    }
    if (QFileInfo(pathInTrash).isAbsolute())
        escapeTrashInfoPath(pathInTrash);
    return true;
}

} // namespace platform

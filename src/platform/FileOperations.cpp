/*
 * Deletes and moves files, links and folders. Removal picks its call by the kind of item; a move
 * checks both ends first and reports a refusal through the optional error, in French.
 */
#include "platform/FileOperations.h"
#include "platform/DirectoryEnumerator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace platform {

bool removeItem(const QString& path)
{
    const QFileInfo info(path);
    // Links come first because isDir() follows them: a link to a folder must be removed itself,
    // not handled as that folder. This also covers links whose target is gone.
    if (info.isSymLink() || (info.exists() && !info.isDir()))
        return QFile::remove(path);
    if (info.isDir())
        return QDir(path).removeRecursively();
    return false;
}

bool moveItem(const QString& from, const QString& to, Error* error)
{
    const QString domain = QStringLiteral("NSCocoaErrorDomain");
    if (!fileExists(from)) {
        setError(error, Error::make(domain, QStringLiteral("« %1 » est introuvable.").arg(QFileInfo(from).fileName())));
        return false;
    }
    if (fileExists(to)) {
        setError(error, Error::make(domain, QStringLiteral("Impossible de déplacer « %1 » : un élément nommé « %2 » existe déjà.")
                                                .arg(QFileInfo(from).fileName(), QFileInfo(to).fileName())));
        return false;
    }
    // A rename does not create missing parent folders.
    QDir().mkpath(QFileInfo(to).absolutePath());
    if (!QDir().rename(from, to)) {
        setError(error, Error::make(domain, QStringLiteral("Impossible de déplacer « %1 ».").arg(QFileInfo(from).fileName())));
        return false;
    }
    return true;
}

} // namespace platform

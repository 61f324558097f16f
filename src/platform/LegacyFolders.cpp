#include "platform/LegacyFolders.h"
#include "platform/Log.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

namespace {

bool exists(const QString& path)
{
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

// Moves `from` to `to`; when `to` is a folder already, moves each item of
// `from` into it the same way and removes `from` once it is empty.
void moveWithoutLoss(const QString& from, const QString& to)
{
    if (!exists(from))
        return;
    if (!exists(to)) {
        QDir().mkpath(QFileInfo(to).absolutePath());
        if (!QDir().rename(from, to))
            log(QStringLiteral("Déplacement impossible, laissé en place : ") + from);
        return;
    }
    const QFileInfo source(from);
    const QFileInfo target(to);
    if (!source.isDir() || source.isSymLink() || !target.isDir() || target.isSymLink()) {
        log(QStringLiteral("Déjà présent, l'ancien est gardé : ") + from);
        return;
    }
    const QStringList items = QDir(from).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& item : items)
        moveWithoutLoss(joinPath(from, item), joinPath(to, item));
    QDir().rmdir(from); // only when empty
}

} // namespace

void moveLegacyUserFolders(const QString& domain)
{
    const QString library = joinPath(homeDirectory(), QStringLiteral("Library"));
    const QString oldData = joinPath(library, QStringLiteral("Application Support/Corvelle"));
    const QString newData = joinPath(applicationSupportDirectory(), QStringLiteral("Corvelle"));
    if (QDir::cleanPath(oldData) != QDir::cleanPath(newData))
        moveWithoutLoss(oldData, newData);
    const QString settingsFile = domain + QStringLiteral(".plist");
    const QString oldSettings = joinPath(library, QStringLiteral("Preferences/") + settingsFile);
    const QString newSettings = joinPath(preferencesDirectory(), settingsFile);
    if (QDir::cleanPath(oldSettings) != QDir::cleanPath(newSettings))
        moveWithoutLoss(oldSettings, newSettings);
}

} // namespace platform

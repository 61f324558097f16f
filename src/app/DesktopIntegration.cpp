#include "app/DesktopIntegration.h"
#include "clones/QLRCloneBuilder.h"
#include "platform/DesktopEntry.h"
#include "platform/DesktopEntryFile.h"
#include "platform/DesktopEntryMigration.h"
#include "platform/FallbackBrowser.h"
#include "platform/InstalledApplications.h"
#include "platform/LegacyFolders.h"
#include "platform/Paths.h"
#include "platform/ProfileAppDesktopEntry.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"
#include "platform/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

static void initLinksResources()
{
    Q_INIT_RESOURCE(links);
}

QString programDesktopEntryName()
{
    return QStringLiteral("com.corvelle.app.desktop");
}

QByteArray entreeBureau()
{
    initLinksResources();
    QFile file(QStringLiteral(":/links/com.corvelle.app.desktop"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

namespace {

QStringList g_applicationsLeftInPlace;

// The name the program's entry had in earlier versions.
const QString kEarlierEntryName = QStringLiteral("corvelle.desktop");

// The program an entry's Exec line starts, or empty.
QString execProgram(const QString& path)
{
    const auto entry = platform::DesktopEntryFile::read(path);
    if (!entry)
        return {};
    const auto arguments = entry->execArguments();
    return arguments && !arguments->isEmpty() ? arguments->first() : QString();
}

// What the program's entry should start: the light launcher of its private
// folder when there is one (a link then costs no start of the whole program).
QString entryProgram()
{
    const QString launcher = platform::joinPath(platform::privateDirectory(), QStringLiteral("corvelle-link"));
    return QFileInfo(launcher).isExecutable() ? launcher : QCoreApplication::applicationFilePath();
}

// An entry this program (this build or another) wrote: its Exec starts this
// program, or a program or link launcher of ours.
bool writtenByThisProgram(const QString& path)
{
    const QString program = execProgram(path);
    const QString name = QFileInfo(program).fileName();
    return name == QLatin1String("corvelle") || name == QLatin1String("corvelle-link") || program == entryProgram();
}

// The entry an install ships (<prefix>/share/applications), when the desktop
// reads that folder: then the program needs no copy of its own in the user's.
bool installedEntryServes()
{
    if (!platform::runsFromInstall())
        return false;
    const QString share = QDir::cleanPath(platform::programDirectory() + QStringLiteral("/../share"));
    if (!QFileInfo(platform::joinPath(share, QStringLiteral("applications/") + programDesktopEntryName())).isFile())
        return false;
    for (const QString& folder : platform::dataFolders())
        if (QDir::cleanPath(folder) == share)
            return true;
    return false;
}

// Earlier versions wrote "corvelle.desktop": it goes, and a default-browser
// registration naming it follows the new name. An entry of that name that
// this program did not write is the user's and stays.
void migrateEarlierEntry(const QString& applications)
{
    const QString earlier = platform::joinPath(applications, kEarlierEntryName);
    if (QFileInfo::exists(earlier)) {
        if (!writtenByThisProgram(earlier))
            return;
        QFile::remove(earlier);
    }
    if (platform::renameInUserMimeappsLists(kEarlierEntryName, programDesktopEntryName()) > 0)
        platform::log(QStringLiteral("Associations de %1 reportées sur %2").arg(kEarlierEntryName, programDesktopEntryName()));
}

} // namespace

void installerEntreeBureau()
{
    const QByteArray entry = entreeBureau();
    if (entry.isEmpty())
        return;
    const QString applications = platform::userApplicationsDirectory();
    migrateEarlierEntry(applications);

    const QString path = platform::joinPath(applications, programDesktopEntryName());
    const bool exists = QFileInfo::exists(path) || QFileInfo(path).isSymLink();
    if (exists && !writtenByThisProgram(path)) {
        // Someone else's entry claims the program's name: kept beside, never lost.
        const QString kept = platform::keepAside(path);
        platform::log(kept.isEmpty() ? QStringLiteral("Entrée de bureau d'autrui non déplacée, laissée : ") + path
                                     : QStringLiteral("Entrée de bureau d'autrui gardée sous ") + kept);
        if (kept.isEmpty())
            return;
    }
    const QString program = entryProgram();
    if (installedEntryServes()) {
        // A copy written by another build or install would hide the
        // installed entry: it goes. One the desktop's tools edited for this
        // very install stays.
        if (exists && QFileInfo::exists(path) && execProgram(path) != program)
            QFile::remove(path);
        return;
    }
    Error error;
    const QByteArray installed = platform::desktopEntryWithExecutable(entry, program);
    if (!platform::installDesktopEntry(programDesktopEntryName(), installed, &error))
        platform::log(QStringLiteral("Entrée de bureau non installée : ") + error.message);
}

const QStringList& applicationsLeftInPlace()
{
    return g_applicationsLeftInPlace;
}

void preparerLeBureau()
{
    platform::moveLegacyUserFolders(QString::fromLatin1(platform::UserDefaults::kStandardDomain));
    const QString applications = platform::applicationsDirectory();
    if (applications == platform::ownApplicationsDirectory()) {
        Error error;
        const QString root = platform::systemRoot();
        g_applicationsLeftInPlace.clear();
        const QStringList built =
            platform::InstalledApplications::bringInStep(applications, root, &error, &g_applicationsLeftInPlace);
        if (!built.isEmpty())
            platform::log(QStringLiteral("Applications préparées : ") + built.join(QStringLiteral(", ")));
        auto* watcher = new platform::InstalledApplicationsWatcher(applications, root, 3000, QCoreApplication::instance());
        QObject::connect(watcher, &platform::InstalledApplicationsWatcher::applicationsChanged, &platform::Workspace::shared(),
                         &platform::Workspace::installedApplicationsChanged);
    }
    platform::recordPreviousDefaultBrowser();
    platform::refreshProfileAppEntries();
    new platform::ProfileAppEntriesWatcher(QLRCloneBuilder::clonesDirectory(), QCoreApplication::instance());
}

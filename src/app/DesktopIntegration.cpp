#include "app/DesktopIntegration.h"
#include "clones/QLRCloneBuilder.h"
#include "platform/DesktopEntry.h"
#include "platform/FallbackBrowser.h"
#include "platform/InstalledApplications.h"
#include "platform/LegacyFolders.h"
#include "platform/Paths.h"
#include "platform/ProfileAppDesktopEntry.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"
#include "platform/Log.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

static void initLinksResources()
{
    Q_INIT_RESOURCE(links);
}

QString programDesktopEntryName()
{
    return QStringLiteral("corvelle.desktop");
}

QByteArray entreeBureau()
{
    initLinksResources();
    QFile file(QStringLiteral(":/links/corvelle.desktop"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void installerEntreeBureau()
{
    const QByteArray entry = entreeBureau();
    if (entry.isEmpty())
        return;
    // The light launcher beside the program when there is one: a link then
    // costs no start of the whole program.
    QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/corvelle-link");
    if (!QFileInfo(program).isExecutable())
        program = QCoreApplication::applicationFilePath();
    Error error;
    const QByteArray installed = platform::desktopEntryWithExecutable(entry, program);
    if (!platform::installDesktopEntry(programDesktopEntryName(), installed, &error))
        platform::log(QStringLiteral("Entrée de bureau non installée : ") + error.message);
}

void preparerLeBureau()
{
    platform::moveLegacyUserFolders(QString::fromLatin1(platform::UserDefaults::kStandardDomain));
    const QString applications = platform::applicationsDirectory();
    if (applications == platform::ownApplicationsDirectory()) {
        Error error;
        const QString root = platform::systemRoot();
        const QStringList built = platform::InstalledApplications::bringInStep(applications, root, &error);
        if (!built.isEmpty())
            platform::log(QStringLiteral("Applications préparées : ") + built.join(QStringLiteral(", ")));
        auto* watcher = new platform::InstalledApplicationsWatcher(applications, root, 3000, QCoreApplication::instance());
        QObject::connect(watcher, &platform::InstalledApplicationsWatcher::applicationsChanged, &platform::Workspace::shared(),
                         &platform::Workspace::installedApplicationsChanged);
    }
    platform::recordPreviousDefaultBrowser();
    new platform::ProfileAppEntriesWatcher(QLRCloneBuilder::clonesDirectory(), QCoreApplication::instance());
}

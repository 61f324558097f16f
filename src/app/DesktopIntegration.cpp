#include "app/DesktopIntegration.h"
#include "platform/DesktopEntry.h"
#include "platform/Log.h"

#include <QCoreApplication>
#include <QFile>

static void initLinksResources()
{
    Q_INIT_RESOURCE(links);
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
    Error error;
    const QByteArray installed = platform::desktopEntryWithExecutable(entry, QCoreApplication::applicationFilePath());
    if (!platform::installDesktopEntry(QStringLiteral("corvelle.desktop"), installed, &error))
        platform::log(QStringLiteral("Entrée de bureau non installée : ") + error.message);
}

#include "app/BundleInfo.h"
#include "app/CorvelleApp.h"
#include "app/DesktopIntegration.h"
#include "links/RouteCommand.h"
#include "model/AppState.h"
#include "platform/LinkChannel.h"
#include "platform/Log.h"
#include "platform/Memory.h"
#include "platform/Paths.h"
#include "ui/AccessAlert.h"
#include "ui/FolderChooserDialog.h"

#include <QApplication>
#include <QMessageBox>
#include <QPixmapCache>

#include <cstdio>
#include <cstring>

namespace {

// An install whose private folder lost a file cannot build or open profile
// apps: it says which file, once, and ends before anything is written.
int reportIncompleteInstall(int argc, char** argv, const QString& missing)
{
    const QString message = QStringLiteral("Corvelle cannot start: its installation is incomplete, %1 is missing. "
                                           "Reinstall Corvelle.").arg(missing);
    platform::log(message); // on standard error
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return 1;
    QApplication app(argc, argv);
    QMessageBox::critical(nullptr, QStringLiteral("Corvelle"), message);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    platform::returnLargeBlocksPromptly();
    QApplication::setApplicationName(QStringLiteral("Corvelle"));

    // The one option of our own: prints the version and changes nothing.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("Corvelle %s\n", qPrintable(BundleInfo::displayVersion(BundleInfo::mainBundle())));
        return 0;
    }

    // Where a link would go, without a window and without touching a running instance.
    if (argc >= 2 && std::strcmp(argv[1], "--route") == 0) {
        QCoreApplication core(argc, argv);
        QStringList arguments;
        for (int i = 1; i < argc; ++i)
            arguments.append(QString::fromLocal8Bit(argv[i]));
        return links::runRouteCommand(arguments);
    }

    // A second start hands its links (or its reopen request) to the running
    // instance and ends here, before it pays for a user interface. Links come
    // from the desktop entry's %U, never with a leading "-" (those are Qt's).
    QStringList rawLinks;
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] != '-')
            rawLinks.append(QString::fromLocal8Bit(argv[i]));
    platform::LinkChannel channel;
    Error channelError;
    const auto claimed = channel.claim(rawLinks, 5000, &channelError);
    if (claimed == platform::LinkChannel::Start::handedOff)
        return 0;
    if (claimed == platform::LinkChannel::Start::failed) {
        platform::log(channelError.message);
        if (!channel.socketPath().isEmpty())
            return 1;
    }

    if (platform::runsFromInstall())
        if (const QString missing = platform::missingPrivateFile(); !missing.isEmpty())
            return reportIncompleteInstall(argc, argv, missing);

    // The desktop entry's name is the window's app id (Wayland) and what the
    // desktop matches the program's windows with.
    QString desktopName = programDesktopEntryName();
    desktopName.chop(int(sizeof(".desktop") - 1));
    QGuiApplication::setDesktopFileName(desktopName);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    // Each widget drawn through a graphics effect leaves its latest picture in
    // the toolkit's picture cache, where nothing looks it up again: a copy of
    // every card and button. A small cache keeps the few small pictures that
    // are reused (icons) and refuses those.
    QPixmapCache::setCacheLimit(256); // KiB
    // The first instance keeps its own links for after start-up.
    if (claimed == platform::LinkChannel::Start::primary)
        channel.listen();
    else
        channel.post(rawLinks); // no private folder: run alone, links handled here

    installerEntreeBureau();
    preparerLeBureau();

    installFolderChooserDialog();
    installAccessAlert();

    CorvelleApp corvelle(channel);
    const AppState& state = corvelle.state();

    platform::log(QStringLiteral("%1 famille(s), %2 profil(s) pour %3")
                      .arg(state.families().size())
                      .arg(state.profiles().size())
                      .arg(state.selectedFamily().label));
    return app.exec();
}

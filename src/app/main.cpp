#include "app/BundleInfo.h"
#include "app/CorvelleApp.h"
#include "app/DesktopIntegration.h"
#include "model/AppState.h"
#include "platform/LinkChannel.h"
#include "platform/Log.h"
#include "platform/Memory.h"
#include "ui/AccessAlert.h"
#include "ui/FolderChooserDialog.h"

#include <QApplication>
#include <QPixmapCache>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    platform::returnLargeBlocksPromptly();
    QApplication::setApplicationName(QStringLiteral("Corvelle"));

    // The one option of our own: prints the version and changes nothing.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("Corvelle %s\n", qPrintable(BundleInfo::displayVersion(BundleInfo::mainBundle())));
        return 0;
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

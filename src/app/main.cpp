#include "app/CorvelleDelegate.h"
#include "app/DesktopIntegration.h"
#include "i18n/LocaleStore.h"
#include "links/panel/LienPanneau.h"
#include "menubar/MenuBarController.h"
#include "model/AppState.h"
#include "platform/LinkChannel.h"
#include "platform/Log.h"
#include "ui/AccessAlert.h"
#include "ui/FolderChooserDialog.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Corvelle"));
    QApplication::setQuitOnLastWindowClosed(false);

    // A second start hands its links (or its reopen request) to the running
    // instance and ends here; the first keeps its own links for after start-up.
    const QStringList links = QCoreApplication::arguments().mid(1);
    platform::LinkChannel channel;
    Error channelError;
    switch (channel.start(links, 5000, &channelError)) {
    case platform::LinkChannel::Start::handedOff:
        return 0;
    case platform::LinkChannel::Start::failed:
        platform::log(channelError.message);
        if (!channel.socketPath().isEmpty())
            return 1;
        channel.post(links); // no private folder: run alone, links handled here
        break;
    case platform::LinkChannel::Start::primary:
        break;
    }
    installerEntreeBureau();

    installFolderChooserDialog();
    installAccessAlert();

    CorvelleDelegate delegate;
    AppState state;
    LocaleStore locale;
    MenuBarController menuBar(state, locale);
    LienPanneau lienPanneau(state, locale);
    CorvelleDelegate::state = &state;

    delegate.applicationWillFinishLaunching(channel);
    QTimer::singleShot(0, &delegate, [&] { delegate.applicationDidFinishLaunching(channel); });

    platform::log(QStringLiteral("%1 famille(s), %2 profil(s) pour %3")
                      .arg(state.families().size())
                      .arg(state.profiles().size())
                      .arg(state.selectedFamily().label));
    return app.exec();
}

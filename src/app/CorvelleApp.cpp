/*
 * Assembles the running program: the constructor builds the model, language store, tray, commands
 * and main window, connects their requests to openWindow, and only then hands the link channel to
 * the delegate. The two secondary windows are made on demand, tracked by weak pointers and freed
 * when closed, so reopening one builds it anew. The command, tray and deferred callbacks hold a
 * weak pointer to the application and do nothing useful once it is gone. Two steps wait for the
 * event loop: showing the startup notice and the second link registration.
 */
#include "app/CorvelleApp.h"
#include "app/BundleInfo.h"
#include "app/CorvelleCommands.h"
#include "app/CorvelleDelegate.h"
#include "app/DesktopIntegration.h"
#include "app/MainWindow.h"
#include "app/StartupNotice.h"
#include "app/WindowPlaces.h"
#include "app/updates/StandardUpdaterController.h"
#include "app/views/AboutView.h"
#include "app/views/HelpView.h"
#include "i18n/LocaleStore.h"
#include "links/panel/LienPanneau.h"
#include "menubar/MenuBarController.h"
#include "model/AppState.h"
#include "i18n/Tr.h"
#include "platform/LegacyFolders.h"
#include "platform/DefaultBrowser.h"
#include "platform/LinkChannel.h"

#include <QGuiApplication>

#include <QTimer>
#include <QVBoxLayout>

namespace {

void bringForward(QWidget* window)
{
    // Clears only the minimized flag, so a maximized window comes back maximized.
    if (window->isMinimized())
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

CorvelleApp::CorvelleApp(platform::LinkChannel& channel, CreationObserver observer)
{
    const auto created = [&observer](const char* name) {
        if (observer)
            observer(QString::fromLatin1(name));
    };
    m_delegate = std::make_unique<CorvelleDelegate>();
    created("delegate");
    m_updaterController = std::make_unique<StandardUpdaterController>();
    created("updaterController");
    m_state = std::make_unique<AppState>();
    created("state");
    m_locale = std::make_unique<LocaleStore>();
    created("locale");
    // The updater's outcomes are shown in the interface language; none can
    // come before the user's first check.
    m_updaterController->presentIn(*m_locale);
    m_barre = std::make_unique<MenuBarController>(*m_state, *m_locale);
    created("barre");
    m_lienPanneau = std::make_unique<LienPanneau>(*m_state, *m_locale);
    created("lienPanneau");
    // Must precede the registration below: the delegate drops a link while this pointer is null.
    CorvelleDelegate::state = m_state.get();

    // The windows and the commands they carry.
    QPointer<CorvelleApp> self(this);
    m_commands = std::make_unique<CorvelleCommands>(
        [self](const QString& id) {
            if (self)
                self->openWindow(id);
        },
        *m_locale, m_updaterController->updater());
    m_defaultBrowser = std::make_unique<platform::DefaultBrowserSetting>(programDesktopEntryName());
    m_commands->setDefaultBrowserSetting(m_defaultBrowser.get());
    m_mainWindow = std::make_unique<MainWindow>(*m_state, *m_locale, *m_commands);
    m_mainWindow->offerDefaultBrowser(*m_defaultBrowser);
    // The user may change the default elsewhere: ask again whenever the program comes forward.
    connect(qApp, &QGuiApplication::applicationStateChanged, m_defaultBrowser.get(), [this](Qt::ApplicationState state) {
        // The setting is the connection's context object, so the connection ends when
        // m_defaultBrowser is destroyed and this lambda cannot run after that.
        if (state == Qt::ApplicationActive)
            m_defaultBrowser->refresh();
    });
    m_defaultBrowser->refresh();
    connect(m_mainWindow.get(), &MainWindow::openWindowRequested, this, &CorvelleApp::openWindow);
    m_barre->setSourceDesCommandes([self] {
        return self ? self->m_commands->trayRows() : QList<MenuBarController::Commande>();
    });
    connect(m_barre.get(), &MenuBarController::reouvertureDemandee, this, [this] { openWindow(QStringLiteral("main")); });
    connect(m_delegate.get(), &CorvelleDelegate::reopenAccepted, this, [this] { openWindow(QStringLiteral("main")); });

    // Links are handled from here on; the model is in place for every one.
    m_delegate->applicationWillFinishLaunching(channel);
    openWindow(QStringLiteral("main"));
    // What the preparations before the window left undone is said in it, once.
    if (const auto notice = startupNotice(m_state->langueCourante(), platform::lastLegacyMoveReport(),
                                          applicationsLeftInPlace())) {
        // The message is copied into the lambda because notice goes out of scope before the event
        // loop runs it.
        QTimer::singleShot(0, this, [self, message = *notice] {
            if (self)
                self->m_state->setErrorMessage(message);
        });
    }
    // The channel is only borrowed: it must still exist when the event loop first runs, since the
    // lambda keeps nothing but its address.
    platform::LinkChannel* channelPtr = &channel;
    QTimer::singleShot(0, this, [self, channelPtr] {
        if (self)
            self->m_delegate->applicationDidFinishLaunching(*channelPtr);
    });
}

CorvelleApp::~CorvelleApp()
{
    // These windows have no parent and their views were given m_locale, so they go first, before
    // the members are destroyed. Once the user has closed one, its pointer is null and the delete
    // does nothing.
    delete m_about.data();
    delete m_help.data();
    // Withdraws the model only if it is still this application's own; one published since by
    // another instance stays.
    if (CorvelleDelegate::state == m_state.get())
        CorvelleDelegate::state = nullptr;
}

QWidget* CorvelleApp::window(const QString& id) const
{
    if (id == QLatin1String("main"))
        return m_mainWindow.get();
    if (id == QLatin1String("about"))
        return m_about;
    if (id == QLatin1String("help"))
        return m_help;
    return nullptr;
}

void CorvelleApp::openWindow(const QString& id)
{
    QWidget* target = window(id);
    // An unknown id, say "prefs", is not created: target stays null and the call does nothing.
    if (!target && (id == QLatin1String("about") || id == QLatin1String("help"))) {
        target = makeSecondaryWindow(id);
        // Sized before placeOver, so that the window already has its content's size when it is
        // placed.
        if (id == QLatin1String("about"))
            target->adjustSize();
        WindowPlaces::placeOver(*target, *m_mainWindow);
    }
    if (target)
        bringForward(target);
}

QWidget* CorvelleApp::makeSecondaryWindow(const QString& id)
{
    auto* window = new QWidget(nullptr, Qt::Window);
    window->setObjectName(id);
    // Closing deletes the window, which empties m_about or m_help; without this the closed window
    // would be kept and shown again.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QString());
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    if (id == QLatin1String("about")) {
        // Sized by the content, which may grow (the developer card unfolds).
        layout->setSizeConstraint(QLayout::SetFixedSize);
        layout->addWidget(new AboutView(*m_locale, BundleInfo::mainBundle(), window));
        m_about = window;
    } else {
        // Its width is the page's; its height is the user's (the page scrolls).
        layout->addWidget(new HelpView(*m_locale, window));
        window->resize(520, 600);
        m_help = window;
    }
    return window;
}

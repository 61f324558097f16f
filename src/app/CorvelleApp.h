#pragma once
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace platform {
class DefaultBrowserSetting;
class LinkChannel;
}
class AppState;
class CorvelleCommands;
class CorvelleDelegate;
class LienPanneau;
class LocaleStore;
class MainWindow;
class MenuBarController;
class StandardUpdaterController;
class QWidget;

// The application: creates its long-lived objects once, in a fixed order
// (delegate, updater, model, language store, tray menu, link panel), publishes
// the model to the delegate, declares the three windows ("main", "about",
// "help"), registers the delegate for links and opens the main window.
// Nothing it creates is ever replaced.
class CorvelleApp : public QObject {
    Q_OBJECT
public:
    // Told the name of each object right after it is made ("delegate",
    // "updaterController", "state", "locale", "barre", "lienPanneau").
    using CreationObserver = std::function<void(const QString& name)>;

    explicit CorvelleApp(platform::LinkChannel& channel, CreationObserver observer = {});
    ~CorvelleApp() override;

    CorvelleDelegate& delegate() { return *m_delegate; }
    StandardUpdaterController& updaterController() { return *m_updaterController; }
    AppState& state() { return *m_state; }
    LocaleStore& locale() { return *m_locale; }
    MenuBarController& barre() { return *m_barre; }
    LienPanneau& lienPanneau() { return *m_lienPanneau; }
    CorvelleCommands& commands() { return *m_commands; }
    platform::DefaultBrowserSetting& defaultBrowser() { return *m_defaultBrowser; }

    // Opens the window of that identifier, or brings it to the front when it
    // is already open. "about" and "help" exist at most once each.
    void openWindow(const QString& id);
    // The window of that identifier while it exists.
    QWidget* window(const QString& id) const;
    MainWindow& mainWindow() { return *m_mainWindow; }

private:
    QWidget* makeSecondaryWindow(const QString& id);

    std::unique_ptr<CorvelleDelegate> m_delegate;
    std::unique_ptr<StandardUpdaterController> m_updaterController;
    std::unique_ptr<AppState> m_state;
    std::unique_ptr<LocaleStore> m_locale;
    std::unique_ptr<MenuBarController> m_barre;
    std::unique_ptr<LienPanneau> m_lienPanneau;
    std::unique_ptr<platform::DefaultBrowserSetting> m_defaultBrowser;
    std::unique_ptr<CorvelleCommands> m_commands;
    std::unique_ptr<MainWindow> m_mainWindow;
    QPointer<QWidget> m_about;
    QPointer<QWidget> m_help;
};

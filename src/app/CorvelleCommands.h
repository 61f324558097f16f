#pragma once
#include "menubar/MenuBarController.h"
#include "platform/DefaultBrowser.h"

#include <QAction>
#include <QColor>
#include <QObject>
#include <QPointer>

#include <functional>

class LocaleStore;
class QAction;
class QMenu;
class Updater;

// A menu command: the title with an icon of the symbol in the colour.
QAction* menuItem(const QString& title, const QString& symbol, const QColor& color, std::function<void()> action,
                  QObject* parent);

// Whether "Check for Updates…" can be chosen now: false at first, then a copy
// of the updater's own answer, kept in step.
class CheckForUpdatesViewModel : public QObject {
    Q_OBJECT
public:
    explicit CheckForUpdatesViewModel(Updater& updater, QObject* parent = nullptr);
    bool canCheckForUpdates() const { return m_canCheckForUpdates; }

signals:
    void canCheckForUpdatesChanged(bool canCheck);

private:
    bool m_canCheckForUpdates = false;
};

// "Check for Updates…": asks the updater for a check; disabled while its own
// model says no check can start.
class CheckForUpdatesMenuItem : public QAction {
    Q_OBJECT
public:
    CheckForUpdatesMenuItem(Updater& updater, LocaleStore& locale, QObject* parent = nullptr);
    CheckForUpdatesViewModel& model() { return *m_model; }

private:
    CheckForUpdatesViewModel* m_model;
};

// The program's commands: "About Corvelle", "Check for Updates…" and
// "Corvelle Help". On this platform they live in the main window's context
// menu and in the tray menu's fixed rows (above "Open Corvelle"), in the same
// order in both. Titles follow the interface language: the owner rebuilds
// the menu when the language changes.
class CorvelleCommands : public QObject {
    Q_OBJECT
public:
    using OpenWindow = std::function<void(const QString& id)>;

    CorvelleCommands(OpenWindow openWindow, LocaleStore& locale, Updater& updater, QObject* parent = nullptr);

    // Empties the menu and fills it with the commands in the current language.
    void build(QMenu& menu);
    // The window header's menu: the tray's fixed rows in their order and with
    // their titles (About, Check for Updates…, Help), then Quit.
    void buildHeaderMenu(QMenu& menu);
    // Offers "Make Corvelle the default browser" as a tray row while the
    // setting says the program is not the default.
    void setDefaultBrowserSetting(platform::DefaultBrowserSetting* setting) { m_defaultBrowser = setting; }
    // The same commands as tray rows.
    QList<MenuBarController::Commande> trayRows();

private:
    OpenWindow m_openWindow;
    LocaleStore& m_locale;
    Updater& m_updater;
    QPointer<platform::DefaultBrowserSetting> m_defaultBrowser;
};

/*
 * Offers the program's commands in three shapes: the items of a context menu, those of a header
 * menu, and plain tray rows. Choosing one calls the window opener, the updater, the
 * default-browser setting or the application's quit. Titles are read from the language store at
 * each build and stay fixed until the next one. Tray rows also freeze their enabled state when
 * they are made, while the update menu item follows its updater live through a small model.
 */
#include "app/CorvelleCommands.h"
#include "app/updates/Updater.h"
#include "i18n/LocaleStore.h"
#include "i18n/Tr.h"
#include "menubar/MenuBarVignette.h"
#include "platform/DefaultBrowser.h"
#include "style/Theme.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

namespace {

const QString kAboutSymbol = QStringLiteral("pawprint.fill");
const QString kUpdatesSymbol = QStringLiteral("arrow.triangle.2.circlepath");
const QString kHelpSymbol = QStringLiteral("questionmark.circle.fill");
const QString kQuitSymbol = QStringLiteral("power");
const QString kDefaultBrowserSymbol = QStringLiteral("star.fill");

} // namespace

// The item belongs to parent and carries its action with it. Passing the menu as parent is what
// lets menu.clear() delete it at the next build.
QAction* menuItem(const QString& title, const QString& symbol, const QColor& color, std::function<void()> action,
                  QObject* parent)
{
    auto* item = new QAction(MenuIcon::coloredSymbol(symbol, color), title, parent);
    item->setIconVisibleInMenu(true);
    QObject::connect(item, &QAction::triggered, item, [action = std::move(action)] { action(); });
    return item;
}

CheckForUpdatesViewModel::CheckForUpdatesViewModel(Updater& updater, QObject* parent) : QObject(parent)
{
    // Signals only a real change: starting from false, an answer of true is stored and emitted,
    // and a second true emits nothing.
    const auto copy = [this](bool canCheck) {
        if (std::exchange(m_canCheckForUpdates, canCheck) != canCheck)
            emit canCheckForUpdatesChanged(canCheck);
    };
    connect(&updater, &Updater::canCheckForUpdatesChanged, this, copy);
    // Takes the present answer at once. Nobody can be connected to this model yet, so its user
    // must read canCheckForUpdates() for the starting value.
    copy(updater.canCheckForUpdates());
}

CheckForUpdatesMenuItem::CheckForUpdatesMenuItem(Updater& updater, LocaleStore& locale, QObject* parent)
    : QAction(MenuIcon::coloredSymbol(kUpdatesSymbol, Theme::green()), locale.t(Tr::checkUpdates), parent)
    , m_model(new CheckForUpdatesViewModel(updater, this))
{
    setIconVisibleInMenu(true);
    // The model's first change came before the connection below; without this line an updater that
    // cannot check would leave the action enabled, as actions are by default.
    setEnabled(m_model->canCheckForUpdates());
    connect(m_model, &CheckForUpdatesViewModel::canCheckForUpdatesChanged, this, &QAction::setEnabled);
    Updater* target = &updater;
    connect(this, &QAction::triggered, this, [target] { target->checkForUpdates(); });
}

CorvelleCommands::CorvelleCommands(OpenWindow openWindow, LocaleStore& locale, Updater& updater, QObject* parent)
    : QObject(parent), m_openWindow(std::move(openWindow)), m_locale(locale), m_updater(updater)
{
}

void CorvelleCommands::build(QMenu& menu)
{
    menu.clear();
    // Copied so that the About and Help items hold the opener itself and do not reach back into
    // this object.
    const OpenWindow open = m_openWindow;
    menu.addAction(menuItem(m_locale.t(Tr::aboutMenu), kAboutSymbol, Theme::purple(), [open] { open(QStringLiteral("about")); },
                            &menu));

    // A new item observes the updater afresh at each build.
    menu.addAction(new CheckForUpdatesMenuItem(m_updater, m_locale, &menu));

    menu.addSeparator();
    menu.addAction(menuItem(m_locale.t(Tr::helpMenu), kHelpSymbol, Theme::blue(), [open] { open(QStringLiteral("help")); }, &menu));
}

void CorvelleCommands::buildHeaderMenu(QMenu& menu)
{
    menu.clear();
    const OpenWindow open = m_openWindow;
    menu.addAction(menuItem(m_locale.t(Tr::aboutMenu), kAboutSymbol, Theme::purple(), [open] { open(QStringLiteral("about")); },
                            &menu));
    menu.addAction(new CheckForUpdatesMenuItem(m_updater, m_locale, &menu));
    menu.addAction(menuItem(m_locale.t(Tr::helpMenu), kHelpSymbol, Theme::blue(), [open] { open(QStringLiteral("help")); }, &menu));
    menu.addSeparator();
    menu.addAction(menuItem(m_locale.t(Tr::quitCorvelle), kQuitSymbol, Theme::red(), [] { QCoreApplication::quit(); }, &menu));
}

QList<MenuBarController::Commande> CorvelleCommands::trayRows()
{
    const OpenWindow open = m_openWindow;
    Updater* updater = &m_updater;
    QList<MenuBarController::Commande> rows;
    // The pointer is null until a setting is given and again once that setting is destroyed;
    // either way the row is left out.
    if (m_defaultBrowser && m_defaultBrowser->state() == platform::DefaultBrowserSetting::State::notDefault) {
        QPointer<platform::DefaultBrowserSetting> setting = m_defaultBrowser;
        rows.append({kDefaultBrowserSymbol, Theme::orange(), m_locale.t(Tr::makeDefaultBrowser), !setting->busy(),
                     [setting] {
                         if (setting)
                             setting->makeDefault();
                     }});
    }
    // The browser row, when present, comes first and makes four rows instead of three. The
    // updater's answer is read once here, so a later change shows only in newly requested rows.
    return rows + QList<MenuBarController::Commande>{
        {kAboutSymbol, Theme::purple(), m_locale.t(Tr::aboutMenu), true, [open] { open(QStringLiteral("about")); }},
        {kUpdatesSymbol, Theme::green(), m_locale.t(Tr::checkUpdates), m_updater.canCheckForUpdates(),
         [updater] { updater->checkForUpdates(); }},
        {kHelpSymbol, Theme::blue(), m_locale.t(Tr::helpMenu), true, [open] { open(QStringLiteral("help")); }},
    };
}

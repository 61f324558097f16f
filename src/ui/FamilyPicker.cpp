/*
 * Shows the selected family on the button and offers the catalogue in a menu. refresh() copies
 * label, symbol and tint from AppState to the button, while rebuildMenu() fills the menu through
 * familyMenuItem(), which decides what a click does. Choosing an installed family only tells
 * AppState; nothing in the menu code calls refresh(), so the button follows a new selection when
 * refresh() is called from outside.
 */
#include "ui/FamilyPicker.h"

#include "i18n/LocaleStore.h"
#include "i18n/Tr.h"
#include "menubar/MenuBarVignette.h"
#include "model/AppState.h"
#include "platform/Workspace.h"
#include "style/Theme.h"

#include <QMenu>
#include <QUrl>

QColor familyTint(const AppFamily& family)
{
    // An id absent from this table falls back to orange at the end. The two families tested below
    // are kept apart because their tints are given as colours, not as names for Theme::named().
    static const QHash<QString, QString> named{
        {QStringLiteral("firefox"), QStringLiteral("orange")},  {QStringLiteral("thunderbird"), QStringLiteral("blue")},
        {QStringLiteral("librewolf"), QStringLiteral("teal")},  {QStringLiteral("waterfox"), QStringLiteral("cyan")},
        {QStringLiteral("floorp"), QStringLiteral("green")},    {QStringLiteral("zen"), QStringLiteral("purple")},
        {QStringLiteral("mullvad"), QStringLiteral("yellow")},  {QStringLiteral("palemoon"), QStringLiteral("indigo")},
        {QStringLiteral("basilisk"), QStringLiteral("green")},  {QStringLiteral("seamonkey"), QStringLiteral("brown")},
        {QStringLiteral("chrome"), QStringLiteral("red")},      {QStringLiteral("brave"), QStringLiteral("orange")},
        {QStringLiteral("edge"), QStringLiteral("blue")},       {QStringLiteral("opera"), QStringLiteral("red")},
        {QStringLiteral("vivaldi"), QStringLiteral("red")},     {QStringLiteral("chromium"), QStringLiteral("blue")},
        {QStringLiteral("arc"), QStringLiteral("pink")},        {QStringLiteral("vscode"), QStringLiteral("blue")},
        {QStringLiteral("cursor"), QStringLiteral("gray")},     {QStringLiteral("slack"), QStringLiteral("purple")},
        {QStringLiteral("discord"), QStringLiteral("indigo")},  {QStringLiteral("signal"), QStringLiteral("blue")},
        {QStringLiteral("obsidian"), QStringLiteral("purple")}, {QStringLiteral("figma"), QStringLiteral("pink")},
    };
    if (family.id == QLatin1String("claude"))
        return QColor::fromRgbF(0.8, 0.45, 0.3);
    if (family.id == QLatin1String("notion"))
        return Theme::label();
    return Theme::named(named.value(family.id, QStringLiteral("orange")));
}

FamilyPicker::FamilyPicker(AppState& state, LocaleStore& locale, QWidget* parent)
    : PickerButton(Theme::orange(), new QMenu, parent)
    , m_state(state)
    , m_locale(locale)
{
    setObjectName(QStringLiteral("familyPicker"));
    // The base class is handed a menu without a parent, so it is adopted here. Passing its own
    // window flags keeps it a popup: setParent() with the parent alone would clear them and make
    // it an embedded child.
    menu()->setParent(this, menu()->windowFlags());
    // Rebuilt at each opening, so that installed families are current.
    connect(menu(), &QMenu::aboutToShow, this, &FamilyPicker::rebuildMenu);
    refresh();
    // Fills the menu once now, so that it has its items before it is first opened.
    rebuildMenu();
}

void FamilyPicker::refresh()
{
    const AppFamily& family = m_state.selectedFamily();
    const QColor tint = familyTint(family);
    setTint(tint);
    setSymbol(family.symbol, tint);
    setText(family.label);
    setAccessibleName(family.label);
    updateGeometry();
}

QAction* FamilyPicker::familyMenuItem(const AppFamily& family)
{
    // Owned by the menu, so that clear() in rebuildMenu() deletes it along with its connection.
    auto* action = new QAction(menu());
    if (family.isInstalled()) {
        action->setText(family.label);
        action->setIcon(MenuIcon::coloredSymbol(family.symbol, familyTint(family)));
        // The lambda keeps its own copy of the family, because the reference points into a list
        // that rebuildMenu() lets go of when it returns.
        connect(action, &QAction::triggered, this, [this, family] { m_state.selectFamily(family); });
    } else if (!family.builtForThisSystem()) {
        // Nothing to download here: listed, but not offered.
        action->setText(family.label + QStringLiteral(" — ") + m_locale.t(Tr::noBuildForThisSystem));
        action->setIcon(MenuIcon::coloredSymbol(family.symbol, Theme::secondaryLabel()));
        action->setEnabled(false);
    } else {
        action->setText(family.label + QStringLiteral(" — ") + m_locale.t(Tr::download) + QStringLiteral(" ↓"));
        action->setIcon(MenuIcon::coloredSymbol(QStringLiteral("arrow.down.circle.fill"), Theme::green()));
        // A malformed address, or one without a scheme, opens nothing when the item is chosen.
        const QString address = family.downloadPage();
        connect(action, &QAction::triggered, this, [address] {
            const QUrl url(address, QUrl::StrictMode);
            if (url.isValid() && !url.scheme().isEmpty())
                platform::Workspace::shared().openURL(url);
        });
    }
    return action;
}

void FamilyPicker::rebuildMenu()
{
    QMenu* m = menu();
    m->clear();
    // Headings are held as pointers to the translatable strings and looked up at each rebuild, so
    // a language change shows at the next opening.
    const std::pair<const LString*, QList<AppFamily>> groups[] = {
        {&Tr::groupGecko, AppFamilies::geckoBrowsers()},
        {&Tr::groupChromium, AppFamilies::chromiumBrowsers()},
        {&Tr::groupApps, AppFamilies::electronApps()},
    };
    for (const auto& [heading, families] : groups) {
        m->addSection(m_locale.t(*heading));
        for (const AppFamily& family : families)
            m->addAction(familyMenuItem(family));
    }
}

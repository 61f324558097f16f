/*
 * Lays out the two launch buttons and the info button and keeps them in step with the model. A
 * change of state or language runs refresh(), which works out both looks afresh. A press works out
 * the look again and acts on it: stopping, and starting the official application, go straight to
 * AppState, while a profile-app launch leaves as the launchRequested signal.
 */
#include "ui/LaunchControls.h"

#include "i18n/LocaleStore.h"
#include "i18n/Tr.h"
#include "model/AppState.h"
#include "style/Buttons.h"
#include "style/Modifiers.h"
#include "style/Symbols.h"
#include "style/Theme.h"
#include "ui/LaunchButtonLooks.h"
#include "ui/LaunchInfoPopover.h"

#include <QHBoxLayout>
#include <QToolButton>

namespace {

void applyLook(PremiumPrimaryButton* button, const LaunchButtonLooks::Look& look, const LocaleStore& locale)
{
    button->setText(locale.t(*look.title));
    // Read back from the button, so the spoken name and the visible title can't differ.
    button->setAccessibleName(button->text());
    button->setSymbol(look.symbol);
    button->setTint(look.tint);
    button->setEnabled(look.enabled);
    // The new title may need another width, so the layout has to ask for the size hint again.
    button->updateGeometry();
}

} // namespace

LaunchControls::LaunchControls(AppState& state, LocaleStore& locale, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_locale(locale)
    , m_appButton(new PremiumPrimaryButton(QString(), Theme::green(), this))
    , m_shortcutButton(new PremiumPrimaryButton(QString(), Theme::blue(), this))
    , m_popover(new LaunchInfoPopover(this))
{
    auto* info = new QToolButton(this);
    info->setAutoRaise(true);
    info->setIcon(Symbols::icon(QStringLiteral("info.circle.fill"), Theme::blue(), 16));
    info->setIconSize(QSize(16, 16));
    info->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    // Reachable with Tab, while a click leaves the focus where it was.
    info->setFocusPolicy(Qt::TabFocus);
    Modifiers::pointingHandCursor(info);
    m_infoButton = info;
    m_appButton->setObjectName(QStringLiteral("profileAppButton"));
    m_shortcutButton->setObjectName(QStringLiteral("shortcutButton"));
    m_infoButton->setObjectName(QStringLiteral("launchInfoButton"));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(m_appButton);
    row->addWidget(m_shortcutButton);
    row->addSpacing(8);
    row->addWidget(m_infoButton);

    connect(m_appButton, &QAbstractButton::clicked, this, &LaunchControls::pressProfileApp);
    connect(m_shortcutButton, &QAbstractButton::clicked, this, &LaunchControls::pressShortcut);
    connect(m_infoButton, &QAbstractButton::clicked, this, &LaunchControls::toggleLaunchInfo);
    connect(&m_state, &AppState::changed, this, &LaunchControls::refresh);
    connect(&m_locale, &LocaleStore::languageChanged, this, &LaunchControls::refresh);
    // The buttons were created with empty titles; this first call gives them their texts before
    // any signal arrives.
    refresh();
}

bool LaunchControls::showLaunchInfo() const { return m_popover->isVisible(); }

void LaunchControls::refresh()
{
    // One reading of the selection serves both looks, so the two buttons describe the same
    // profile.
    const auto selected = m_state.selectedProfile();
    applyLook(m_appButton, LaunchButtonLooks::profileApp(selected, m_state.generating(), m_state.runningProfiles()),
              m_locale);
    applyLook(m_shortcutButton, LaunchButtonLooks::shortcut(selected, m_state.officialRunningProfiles()), m_locale);
    const QString infoTitle = m_locale.t(Tr::launchAppInfoTitle);
    m_infoButton->setToolTip(infoTitle);
    m_infoButton->setAccessibleName(infoTitle);
    m_popover->setTexts(infoTitle, m_locale.t(Tr::launchAppInfo));
}

void LaunchControls::pressProfileApp()
{
    const auto selected = m_state.selectedProfile();
    // Computed from the model at the moment of the press, not remembered from the last refresh(),
    // so the action fits the sets as they are now.
    const auto look = LaunchButtonLooks::profileApp(selected, m_state.generating(), m_state.runningProfiles());
    if (!look.enabled)
        return;
    // Both stop and launch come with a selection, as profileApp() returns a disabled look without
    // one; that is why the optional can be dereferenced here.
    if (look.action == LaunchButtonLooks::Action::stop)
        m_state.closeShortcut(*selected);
    else if (look.action == LaunchButtonLooks::Action::launch)
        emit launchRequested();
}

void LaunchControls::pressShortcut()
{
    const auto selected = m_state.selectedProfile();
    if (!selected)
        return;
    // With a selection present, shortcut() returns either stop or launch, so the else branch below
    // stands for launch.
    const auto look = LaunchButtonLooks::shortcut(selected, m_state.officialRunningProfiles());
    if (look.action == LaunchButtonLooks::Action::stop)
        m_state.stopOfficialApp(*selected);
    else
        m_state.launchOfficialApp(*selected);
}

void LaunchControls::toggleLaunchInfo()
{
    // The popover's own visibility is the only record of open or closed, so it stays right when
    // the popup closes by itself after a click outside.
    if (m_popover->isVisible())
        m_popover->hide();
    else
        m_popover->showAbove(m_infoButton);
}

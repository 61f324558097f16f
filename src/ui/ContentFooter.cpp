/*
 * Builds the row of controls under the window's content and keeps it in line with the application
 * state. User actions go out as signals or straight into AppState, and its change signals come
 * back to refresh(), which rewrites the texts, visibility and enabled state from scratch. The
 * versions menu is rebuilt separately, only when the list of versions changes.
 */
#include "ui/ContentFooter.h"

#include "i18n/LocaleStore.h"
#include "i18n/Tr.h"
#include "model/AppState.h"
#include "style/Buttons.h"
#include "style/CircleIconButton.h"
#include "style/Modifiers.h"
#include "style/Symbols.h"
#include "style/Theme.h"
#include "ui/LaunchControls.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QToolButton>

ContentFooter::ContentFooter(AppState& state, LocaleStore& locale, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_locale(locale)
    , m_new(new CircleIconButton(QStringLiteral("plus"), Theme::blue(), 34, QString(), this))
    , m_delete(new CircleIconButton(QStringLiteral("minus"), Theme::red(), 34, QString(), this))
    , m_profileManager(new WhiteReliefButton(QString(), Theme::purple(), this))
    , m_versions(new QToolButton(this))
    , m_launch(new LaunchControls(state, locale, this))
{
    m_new->setObjectName(QStringLiteral("newProfileButton"));
    m_delete->setObjectName(QStringLiteral("deleteProfileButton"));
    m_profileManager->setObjectName(QStringLiteral("profileManagerButton"));
    m_versions->setObjectName(QStringLiteral("versionsMenu"));
    for (QWidget* button : {static_cast<QWidget*>(m_new), static_cast<QWidget*>(m_delete)})
        button->setFocusPolicy(Qt::StrongFocus);

    m_versions->setPopupMode(QToolButton::InstantPopup);
    m_versions->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_versions->setAutoRaise(true);
    m_versions->setFont(Theme::font(12, QFont::DemiBold, true));
    m_versions->setIcon(Symbols::icon(QStringLiteral("shippingbox.fill"), Theme::label(), 14));
    // The menu must exist before rebuildVersions() runs, as that function fills it without
    // checking.
    m_versions->setMenu(new QMenu(m_versions));
    Modifiers::pointingHandCursor(m_versions);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(m_new);
    row->addWidget(m_delete);
    row->addWidget(m_profileManager);
    row->addWidget(m_versions);
    row->addStretch(1);
    row->addWidget(m_launch);

    connect(m_new, &QAbstractButton::clicked, this, &ContentFooter::createRequested);
    connect(m_delete, &QAbstractButton::clicked, this, [this] {
        // Checked again at the click, so the signal is not sent without a selected profile.
        if (m_state.selectedProfile())
            emit deleteRequested();
    });
    connect(m_profileManager, &QAbstractButton::clicked, this, [this] { m_state.openProfileManager(); });
    connect(&m_state, &AppState::changed, this, &ContentFooter::refresh);
    connect(&m_state, &AppState::versionsChanged, this, &ContentFooter::rebuildVersions);
    // A language change needs only refresh(), since the menu entries are version strings and are
    // not translated.
    connect(&m_locale, &LocaleStore::languageChanged, this, &ContentFooter::refresh);
    rebuildVersions();
    refresh();
}

void ContentFooter::refresh()
{
    const QString newText = m_locale.t(Tr::newProfile);
    const QString deleteText = m_locale.t(Tr::deleteProfile);
    m_new->setToolTip(newText);
    m_new->setAccessibleName(newText);
    m_delete->setToolTip(deleteText);
    m_delete->setAccessibleName(deleteText);
    // Deleting needs a selection, so the button is disabled without one.
    m_delete->setEnabled(m_state.selectedProfile().has_value());

    m_profileManager->setText(m_locale.t(Tr::profileManager));
    m_profileManager->setVisible(m_state.selectedFamily().engine == ProfileEngine::gecko);
    // The text may have a new length after a language change, so the row is told to ask for the
    // size again.
    m_profileManager->updateGeometry();

    // With one version or none there is nothing to choose, so the menu is hidden.
    m_versions->setVisible(m_state.versions().size() >= 2);
    // The button shows the selected version, or no text when none is selected.
    m_versions->setText(m_state.selectedVersion().value_or(QString()));
    m_versions->setToolTip(m_locale.t(Tr::version));
    m_versions->setAccessibleName(m_locale.t(Tr::version));
}

void ContentFooter::rebuildVersions()
{
    QMenu* menu = m_versions->menu();
    // Clearing also deletes the old actions the menu owns, and their connections go with them.
    menu->clear();
    for (const QString& version : m_state.versions()) {
        QAction* action = menu->addAction(version);
        // The version is captured by value, because the loop's reference is gone by the time an
        // entry is chosen.
        connect(action, &QAction::triggered, this, [this, version] { m_state.setSelectedVersion(version); });
    }
    // The number of versions decides whether the button shows, so the row is updated as well.
    refresh();
}

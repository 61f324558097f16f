/*
 * Keeps a column of profile cards in step with the model. A change of the profiles or of the
 * selected family replaces all the cards, while a change of selection only updates the marks on
 * those already there. Clicks go the other way: a card asks, the model's selection is set, and the
 * column waits for the model's signal before it marks anything. Lookups and updates share one list
 * of guarded pointers, so a card destroyed elsewhere reads as null and is skipped.
 */
#include "ui/ProfileList.h"

#include "i18n/LocaleStore.h"
#include "i18n/Tr.h"
#include "model/AppState.h"
#include "style/Symbols.h"
#include "style/Theme.h"
#include "ui/ProfileCard.h"
#include "ui/ProfilesEmptyNotice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

ProfileList::ProfileList(AppState& state, LocaleStore& locale, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_locale(locale)
    , m_title(new QLabel(this))
    , m_notice(new ProfilesEmptyNotice(state, locale))
    , m_noticeBox(new QWidget(this))
    , m_scroll(new QScrollArea(this))
    , m_cardsHost(new QWidget)
    , m_cardsLayout(new QVBoxLayout(m_cardsHost))
{
    setMinimumWidth(260);

    auto* icon = new QLabel(this);
    icon->setPixmap(Symbols::icon(QStringLiteral("person.2.fill"), Theme::purple(), 14).pixmap(14, 14));
    m_title->setFont(Theme::font(12, QFont::DemiBold, true));
    QPalette titlePalette = m_title->palette();
    titlePalette.setColor(QPalette::WindowText, Theme::secondaryLabel());
    m_title->setPalette(titlePalette);
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(6);
    titleLine->addWidget(icon);
    titleLine->addWidget(m_title, 1);

    auto* noticeLayout = new QVBoxLayout(m_noticeBox);
    noticeLayout->setContentsMargins(8, 0, 8, 0);
    // The notice was made without a parent; the layout gives it to m_noticeBox, so showing or
    // hiding the box is enough.
    noticeLayout->addWidget(m_notice);

    // Cards cast shadows and grow under the pointer: room around them.
    m_cardsLayout->setContentsMargins(8, 6, 8, 6);
    m_cardsLayout->setSpacing(10);
    // Stays behind the cards, which are inserted ahead of it, so that a short list gathers at the
    // top.
    m_cardsLayout->addStretch();
    m_cardsHost->setAutoFillBackground(false);
    m_scroll->setWidget(m_cardsHost);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addLayout(titleLine);
    column->addWidget(m_noticeBox);
    column->addWidget(m_scroll, 1);

    connect(&m_state, &AppState::profilesChanged, this, &ProfileList::rebuildCards);
    connect(&m_state, &AppState::selectedFamilyChanged, this, &ProfileList::rebuildCards);
    connect(&m_state, &AppState::selectedProfileChanged, this, &ProfileList::refreshSelection);
    connect(&m_state, &AppState::profilesIssueChanged, m_notice, &ProfilesEmptyNotice::refresh);
    connect(&m_locale, &LocaleStore::languageChanged, this, &ProfileList::retranslate);
    retranslate();
    rebuildCards();
}

void ProfileList::retranslate()
{
    m_title->setText(m_locale.t(Tr::profiles));
    m_notice->refresh();
}

ProfileCard* ProfileList::card(const QString& profile) const
{
    for (const auto& card : m_cards)
        if (card && card->profile() == profile)
            return card;
    return nullptr;
}

QList<ProfileCard*> ProfileList::cards() const
{
    QList<ProfileCard*> out;
    for (const auto& card : m_cards)
        if (card)
            out << card;
    return out;
}

void ProfileList::rebuildCards()
{
    // Later, not now: the change may come from inside a card's own click.
    for (const auto& card : std::as_const(m_cards)) {
        if (card) {
            // Deletion waits for the event loop, and without hiding them the old cards would show
            // beside the new ones until then.
            card->hide();
            card->deleteLater();
        }
    }
    m_cards.clear();

    const QStringList& names = m_state.profiles();
    m_noticeBox->setVisible(names.isEmpty());
    // The notice's hint depends on the selected family's file, so it is read again here and not
    // only when the issue changes.
    m_notice->refresh();
    const auto selected = m_state.selectedProfile();
    QWidget* previous = nullptr;
    for (int i = 0; i < names.size(); ++i) {
        const QString name = names.at(i);
        auto* card = new ProfileCard(m_state, m_locale, name, selected == name, m_cardsHost);
        connect(card, &ProfileCard::selectRequested, this, [this, name] { m_state.setSelectedProfile(name); });
        // The signal carries no name, so the selection must be set first for the launch to concern
        // this card.
        connect(card, &ProfileCard::launchRequested, this, [this, name] {
            m_state.setSelectedProfile(name);
            emit launchRequested();
        });
        // Cards awaiting deletion may still be in the layout. Places 0, 1, 2 put the new ones in
        // front of those and of the stretch.
        m_cardsLayout->insertWidget(i, card);
        if (previous)
            setTabOrder(previous, card);
        previous = card;
        m_cards << card;
    }
}

// Visits every card, so one pass clears the old mark and sets the new one. The widgets survive, so
// a double click keeps its card after the first click selects it.
void ProfileList::refreshSelection()
{
    const auto selected = m_state.selectedProfile();
    for (const auto& card : std::as_const(m_cards))
        if (card)
            card->setSelected(selected == card->profile());
}

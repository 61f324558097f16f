/*
 * Builds the panel's rows from what the model offers and turns clicks and keys into calls on the
 * model. rebuildRows() refills m_rows and m_targets in step, so an index taken from a click, a
 * digit or the focus means the same target in choose(). Keys pressed on a row, a button or the
 * checkbox go through eventFilter() to handleKey(), and keys that reach the view itself get there
 * by keyPressEvent(). Sizes flow outwards: new texts, layout requests and showing lead to
 * reportSize(), which measures on a later pass and calls m_onTaille only when the size differs
 * from the last one reported.
 */
#include "links/panel/LienChoixVue.h"
#include "i18n/LocaleStore.h"
#include "i18n/Tr.h"
#include "links/panel/ProfileRow.h"
#include "model/AppState.h"
#include "model/PhotoCache.h"
#include "model/QLRProfileColors.h"
#include "style/Buttons.h"
#include "style/CorvelleIcon.h"
#include "style/KeyboardFocus.h"
#include "style/Theme.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kPadding = 22;
constexpr int kSpacing = 14;
constexpr int kRowSpacing = 8;
constexpr qreal kCornerRadius = 22;

// Takes the first item until none is left. The widgets are hidden at once, so that old rows don't
// show beside new ones, but deleted later, because a rebuild may start while one of them is still
// handling an event.
void clearLayout(QLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        // takeAt() hands the item over to the caller. Deleting it frees only the layout's wrapper,
        // not the widget.
        delete item;
    }
}

QLabel* textLabel(const QFont& font, const QColor& colour, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFont(font);
    // Host and browser names are data: as plain text, any markup in them is shown literally.
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

const AppFamily* familyOf(const QString& id)
{
    return AppFamilies::byId(id);
}

// Starts from the bare profile name, so a target whose family is unknown still gets a usable look.
// For a known family, the stored details are all looked up under the key the family makes from the
// profile name.
ProfileLook lookOf(const links::LinkTarget& target)
{
    ProfileLook look;
    look.nickname = target.profile;
    const AppFamily* family = familyOf(target.familyId);
    if (!family)
        return look;
    const QString key = family->storageKey(target.profile);
    // A nickname made only of spaces counts as none, and the profile name stays.
    if (const auto pseudo = QLRProfileColors::pseudoForProfile(key); pseudo && !pseudo->trimmed().isEmpty())
        look.nickname = *pseudo;
    look.colour = QLRProfileColors::colorForProfile(key);
    look.emoji = QLRProfileColors::emojiForProfile(key).value_or(QString());
    if (QLRProfileColors::hasPhotoForProfile(key))
        look.photo = PhotoCache::shared().photo(QLRProfileColors::photoPathForProfile(key));
    return look;
}

// The number key of a key press, 1 to 9, or 0. The digit row is read by its
// place on the keyboard too, so that layouts whose digits need Shift (and
// Shift for a private window) still reach it.
int digitOf(const QKeyEvent* event)
{
    // Qt numbers these keys in sequence, so Key_7 minus Key_0 gives 7.
    if (event->key() >= Qt::Key_1 && event->key() <= Qt::Key_9)
        return event->key() - Qt::Key_0;
    // X11 key codes 10 to 18 are the digit row's 1 to 9.
    const quint32 code = event->nativeScanCode();
    // On a layout where the third key of the digit row types a quote, the key code is no digit,
    // but scan code 12 still gives 12 - 9 = 3.
    if (code >= 10 && code <= 18)
        return int(code) - 9;
    return 0;
}

} // namespace

LienChoixVue::LienChoixVue(AppState& state, LocaleStore& locale, std::function<void(QSize)> onTaille, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_locale(locale)
    , m_onTaille(std::move(onTaille))
{
    setObjectName(QStringLiteral("LienChoixVue"));
    setFixedWidth(kWidth);
    // The view must be able to take the focus itself: with no row to focus, focusFirstRow() gives
    // it here so that Escape and copy still work.
    setFocusPolicy(Qt::StrongFocus);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(kSpacing);
    // The layout puts no size limits on this widget. The height is applied from outside, from what
    // tailleVoulue() measures and m_onTaille receives.
    column->setSizeConstraint(QLayout::SetNoConstraint);

    // 1. Header: the logo, then the title, the link's host and the message.
    auto* header = new QHBoxLayout();
    header->setSpacing(12);
    header->addWidget(new CorvelleIcon(38, false, this), 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout();
    texts->setSpacing(2);
    m_title = textLabel(Theme::font(16, QFont::Bold, true), Theme::label(), this);
    m_host = textLabel(Theme::font(12.5, QFont::DemiBold, true), Theme::blue(), this);
    m_host->setObjectName(QStringLiteral("hoteDuLien"));
    m_message = textLabel(Theme::font(12, QFont::Normal, true), Theme::secondaryLabel(), this);
    m_message->setWordWrap(true);
    texts->addWidget(m_title);
    texts->addWidget(m_host);
    texts->addWidget(m_message);
    header->addLayout(texts, 1);
    column->addLayout(header);

    // 2-3. The profiles offered, then (on demand) the others.
    const auto rowColumn = [this] {
        auto* box = new QWidget(this);
        auto* layout = new QVBoxLayout(box);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(kRowSpacing);
        return box;
    };
    m_openRows = rowColumn();
    m_otherRows = rowColumn();
    column->addWidget(m_openRows);
    column->addWidget(m_otherRows);

    // Remembering the choice for the host, and what the keys do.
    m_remember = new QCheckBox(this);
    m_remember->setObjectName(QStringLiteral("retenirPourHote"));
    m_remember->setFont(Theme::font(12, QFont::Normal, true));
    // With the filter, digits, arrows and Escape also work while the checkbox has the focus. Space
    // isn't taken by handleKey(), so it still toggles the box.
    m_remember->installEventFilter(this);
    column->addWidget(m_remember);
    m_keys = textLabel(Theme::font(10.5, QFont::Normal, true), Theme::secondaryLabel(), this);
    m_keys->setWordWrap(true);
    column->addWidget(m_keys);

    // 4. Cancel and the toggle of the other profiles, of equal width.
    auto* buttons = new QHBoxLayout();
    buttons->setSpacing(10);
    m_cancel = new WhiteReliefButton(QString(), Theme::red(), this);
    m_cancel->setObjectName(QStringLiteral("annuler"));
    m_cancel->setSymbol(QStringLiteral("xmark.circle.fill"));
    m_cancel->setLabelFont(Theme::font(12.5, QFont::DemiBold, true));
    m_cancel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_cancel->installEventFilter(this);
    connect(m_cancel, &QAbstractButton::clicked, this, [this] { m_state.cancelURLPicker(); });
    m_others = new WhiteReliefButton(QString(), Theme::purple(), this);
    m_others->setObjectName(QStringLiteral("autresProfils"));
    m_others->setLabelFont(Theme::font(12.5, QFont::DemiBold, true));
    m_others->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_others->installEventFilter(this);
    connect(m_others, &QAbstractButton::clicked, this, [this] {
        m_montrerAutres = !m_montrerAutres;
        rebuildRows();
    });
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_others, 1);
    column->addLayout(buttons);

    connect(&m_state, &AppState::changed, this, &LienChoixVue::rebuildRows);
    connect(&m_state, &AppState::urlPickerProfilesChanged, this, &LienChoixVue::rebuildRows);
    connect(&m_locale, &LocaleStore::languageChanged, this, &LienChoixVue::updateTexts);
    updateTexts();
    rebuildRows();
}

// When all the offers come from one browser, only that browser's remaining profiles are listed.
// Offers from two browsers, or no offer at all, bring in the profiles of every web browser family
// the model knows.
QList<links::LinkTarget> LienChoixVue::autresProfils() const
{
    const QList<links::LinkTarget> offered = m_state.linkChoices();
    bool oneFamily = !offered.isEmpty();
    for (const links::LinkTarget& target : offered)
        oneFamily = oneFamily && target.familyId == offered.first().familyId;
    QList<links::LinkTarget> autres;
    // Family and name are compared together, since two browsers may each have a profile of the
    // same name.
    const auto isOffered = [&offered](const QString& familyId, const QString& name) {
        for (const links::LinkTarget& target : offered)
            if (target.familyId == familyId && target.profile == name)
                return true;
        return false;
    };
    for (const AppFamily& family : m_state.families()) {
        if (!family.isWebBrowser() || (oneFamily && family.id != offered.first().familyId))
            continue;
        // The selected family's names are already held by the model. Those of another family are
        // asked of lireProfils() each time this runs.
        const QStringList names =
            family.id == m_state.selectedFamily().id ? m_state.profiles() : m_state.lireProfils(family).noms;
        for (const QString& name : names)
            if (!isOffered(family.id, name))
                autres.append({family.id, name, false});
    }
    return autres;
}

// Creates one row and appends it to m_rows and its target to m_targets. The two appends must stay
// paired, or a row would choose another row's target. The button has no parent yet: the caller's
// addWidget() gives it one.
WhiteReliefButton* LienChoixVue::ligne(const links::LinkTarget& target, int number, const QString& icone,
                                       const QColor& teinte)
{
    const ProfileLook look = lookOf(target);
    auto* button = new WhiteReliefButton(QString(), teinte);
    button->setText(target.profile);
    button->setAccessibleName(look.nickname);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setContentWidget(new ProfileRow(look, number, icone, teinte));
    button->installEventFilter(this);
    // Taken before the append, so it is this row's own position: the row numbered 1 has index 0.
    // It stays valid because the lists are only ever emptied together with their buttons.
    const int index = int(m_rows.size());
    connect(button, &QAbstractButton::clicked, this, [this, index] {
        // clicked() doesn't carry modifiers, so Shift is read from the application's keyboard
        // state at that moment.
        choose(index, QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier));
    });
    m_rows.append(button);
    m_targets.append(target);
    return button;
}

// An unknown family is headed by its raw id. Like a row, the label gets its parent from the layout
// it is added to.
QLabel* LienChoixVue::groupLabel(const QString& familyId)
{
    const AppFamily* family = familyOf(familyId);
    QLabel* label = textLabel(Theme::font(11, QFont::DemiBold, true), Theme::secondaryLabel(), nullptr);
    label->setObjectName(QStringLiteral("groupeNavigateur"));
    label->setText(family ? family->label : familyId);
    return label;
}

// Runs when the model changes and when the toggle is clicked. It discards every row and makes new
// ones, then puts the focus back by position.
void LienChoixVue::rebuildRows()
{
    const QList<links::LinkTarget> offered = m_state.linkChoices();
    // Once the choice is made the panel is about to close: keep what it shows.
    if (offered.isEmpty() && !m_rows.isEmpty())
        return;
    // Must be read before the rows are cleared, as the focus is lost with them.
    const int focused = focusedRow();
    const QList<links::LinkTarget> autres = autresProfils();
    // Both lists have to be empty before the first ligne() call, because their size gives each new
    // row its index and its number.
    m_rows.clear();
    m_targets.clear();
    clearLayout(m_openRows->layout());
    clearLayout(m_otherRows->layout());

    bool severalFamilies = false;
    for (const links::LinkTarget& target : offered)
        severalFamilies = severalFamilies || target.familyId != offered.first().familyId;
    // A heading is added whenever the family differs from the previous row's. Offers in the order
    // A, A, B give two headings, while A, B, A would give three, so the grouping depends on the
    // order of linkChoices().
    QString group;
    for (const links::LinkTarget& target : offered) {
        if (severalFamilies && target.familyId != group) {
            group = target.familyId;
            QLabel* header = groupLabel(group);
            m_openRows->layout()->addWidget(header);
            header->show();
        }
        const bool open = target.open;
        WhiteReliefButton* row = ligne(target, int(m_rows.size()) + 1,
                                       open ? QStringLiteral("arrow.right.circle.fill") : QStringLiteral("arrow.up.forward.app.fill"),
                                       open ? Theme::blue() : Theme::purple());
        row->setObjectName(QStringLiteral("ligneOuverte"));
        m_openRows->layout()->addWidget(row);
        row->show(); // at once, so that the next measure counts it
    }
    // Numbering goes on from the offered rows: after three offers, the first of the others is row
    // 4. Rows past 9 have no digit key and are reached with the arrows or the mouse.
    if (m_montrerAutres) {
        for (const links::LinkTarget& target : autres) {
            WhiteReliefButton* row =
                ligne(target, int(m_rows.size()) + 1, QStringLiteral("arrow.up.forward.app.fill"), Theme::purple());
            row->setObjectName(QStringLiteral("ligneAutre"));
            m_otherRows->layout()->addWidget(row);
            row->show();
        }
    }
    m_otherRows->setVisible(m_montrerAutres && !autres.isEmpty());
    m_others->setVisible(!autres.isEmpty());
    m_others->setSymbol(m_montrerAutres ? QStringLiteral("chevron.up.circle.fill")
                                        : QStringLiteral("person.crop.circle.badge.plus"));
    updateTexts();
    // The same position gets the focus again, or the last row if the list is now shorter: index 4
    // with three rows left becomes 2. If no row had the focus, it is left where it is.
    if (focused >= 0 && !m_rows.isEmpty())
        m_rows.at(qMin(focused, int(m_rows.size()) - 1))->setFocus(Qt::TabFocusReason);
}

// Also run at the end of each rebuild, because the host comes from the pending link and not only
// from the language. Without a host, both the host line and the checkbox are hidden.
void LienChoixVue::updateTexts()
{
    const QString host = m_state.pendingLinkHost();
    m_title->setText(m_locale.t(Tr::openLinkTitle));
    m_host->setText(host.isEmpty() ? QString() : m_locale.t(Tr::linkPanelHost).arg(host));
    m_host->setVisible(!host.isEmpty());
    m_message->setText(m_locale.t(Tr::openLinkMessage));
    m_remember->setText(m_locale.t(Tr::linkRememberFor).arg(host));
    m_remember->setVisible(!host.isEmpty());
    m_keys->setText(m_locale.t(Tr::linkPanelKeys));
    m_cancel->setText(m_locale.t(Tr::cancel));
    m_others->setText(m_locale.t(Tr::otherProfiles));
    // Makes the layout ask the buttons for their size again, since a translated label can need a
    // different one.
    m_cancel->updateGeometry();
    m_others->updateGeometry();
    reportSize();
}

// Pending layout changes are applied first, so the height counts the rows just added or removed.
// The height is asked for at the fixed width because the wrapped texts grow taller as they get
// narrower.
QSize LienChoixVue::tailleVoulue() const
{
    layout()->activate();
    return {kWidth, layout()->totalHeightForWidth(kWidth)};
}

void LienChoixVue::reportSize()
{
    // Layouts settle on a later pass; measure then.
    QTimer::singleShot(0, this, [this] {
        layout()->invalidate();
        const QSize size = tailleVoulue();
        if (size == m_reported)
            return;
        m_reported = size;
        if (m_onTaille)
            m_onTaille(size);
    });
}

void LienChoixVue::focusFirstRow()
{
    if (!m_rows.isEmpty() && m_rows.first()) {
        // Shown as a keyboard focus even when the panel's window is not active
        // yet (its activation then gives the focus, not a key).
        KeyboardFocus::showOn(m_rows.first());
        m_rows.first()->setFocus(Qt::TabFocusReason);
    }
    else
        setFocus(Qt::ActiveWindowFocusReason);
}

// Gives -1 when the focus is on the checkbox, on one of the two lower buttons or outside the
// panel.
int LienChoixVue::focusedRow() const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i) && m_rows.at(i)->hasFocus())
            return i;
    return -1;
}

// The range check is what makes a digit without a row harmless: 7 with three rows gives index 6
// and does nothing.
void LienChoixVue::choose(int row, bool privateWindow)
{
    if (row < 0 || row >= m_targets.size())
        return;
    // A copy, not a reference: if the model signals a change during chooseLink(), rebuildRows()
    // may clear m_targets.
    const links::LinkTarget target = m_targets.at(row);
    // A hidden checkbox can still be checked, so it counts only while it is visible, that is, when
    // the link has a host.
    m_state.chooseLink(target, privateWindow, m_remember->isVisible() && m_remember->isChecked());
}

// Returns true when the key is used up, which keeps it from the focused widget. Escape and copy
// are tested before the modifiers are, since the copy shortcut itself holds one.
bool LienChoixVue::handleKey(QKeyEvent* event)
{
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    if (event->key() == Qt::Key_Escape) {
        m_state.cancelURLPicker();
        return true;
    }
    if (event->matches(QKeySequence::Copy)) {
        // The link is read before takePendingLink() is called. The key counts as handled even when
        // there is no link to copy.
        if (const auto link = m_state.pendingURL())
            QApplication::clipboard()->setText(*link);
        m_state.takePendingLink();
        return true;
    }
    // Other shortcuts, such as Ctrl+1, are left to Qt. Shift isn't in the list because it asks for
    // a private window.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (const int digit = digitOf(event); digit > 0) {
        choose(digit - 1, shift);
        return true;
    }
    const int current = focusedRow();
    switch (event->key()) {
    case Qt::Key_Down:
    case Qt::Key_Up: {
        if (m_rows.isEmpty())
            return true;
        const int step = event->key() == Qt::Key_Down ? 1 : -1;
        // With no row focused, either arrow goes to the first row. At the ends the focus stays put
        // rather than wrapping: with three rows, Down from index 2 gives 2.
        const int next = current < 0 ? 0 : qBound(0, current + step, int(m_rows.size()) - 1);
        m_rows.at(next)->setFocus(Qt::TabFocusReason);
        return true;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // When the focus isn't on a row, Return is left to the widget that has it.
        if (current >= 0) {
            choose(current, shift);
            return true;
        }
        return false;
    default:
        return false;
    }
}

// A filter sees the key before the watched widget does, so the arrows follow the order of m_rows
// instead of Qt's own focus movement.
bool LienChoixVue::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QWidget::eventFilter(watched, event);
}

bool LienChoixVue::event(QEvent* event)
{
    // The size reader: any change of what the content needs is reported.
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest)
        reportSize();
    return handled;
}

void LienChoixVue::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    focusFirstRow();
    reportSize();
}

// Serves the view when it has the focus itself. A key that a child ignored can also climb up to
// here.
void LienChoixVue::keyPressEvent(QKeyEvent* event)
{
    if (handleKey(event))
        return;
    QWidget::keyPressEvent(event);
}

void LienChoixVue::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // White in the dark appearance too, with a faint black edge drawn inside.
    const QRectF body(rect());
    // Under a window mask the edge is cut hard: paint it white to the cut, so
    // that no soft edge blends with what a non-compositing display puts behind.
    if (!window()->mask().isEmpty())
        painter.fillRect(rect(), Qt::white);
    painter.fillPath(Theme::continuousRoundedRect(body, kCornerRadius), Qt::white);
    painter.setPen(QPen(Theme::black(0.06), 1));
    // Moving the outline in by half a pixel keeps the whole 1-pixel pen inside the widget. The
    // radius shrinks by the same half, from 22 to 21.5, so both curves stay parallel.
    painter.drawPath(Theme::continuousRoundedRect(body.adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius - 0.5));
}

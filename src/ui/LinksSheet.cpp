/*
 * Edits the ordered link rules and the link switches, and shows where a typed link would go.
 * m_rules is the working copy: the rule methods change it first, then save() writes it out and
 * rebuilds the list and the trial result from it. Row i of the list therefore stands for rule i,
 * and each rule's item also stores that index so that a drag can be turned back into an order.
 * Buttons, keys and the editor dialog all end in the same few rule methods, which check their
 * indexes themselves. The switches are written separately from the rules.
 */
#include "ui/LinksSheet.h"
#include "i18n/LocaleStore.h"
#include "i18n/Tr.h"
#include "model/AppState.h"
#include "platform/UserDefaults.h"
#include "style/Buttons.h"
#include "style/Theme.h"
#include "ui/LinkRuleEditor.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

platform::UserDefaults& settings()
{
    return platform::UserDefaults::standard();
}

QLabel* heading(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFont(Theme::font(13, QFont::Bold, true));
    return label;
}

QLabel* note(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFont(Theme::font(11.5, QFont::Normal, true));
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Theme::secondaryLabel());
    label->setPalette(palette);
    return label;
}

// An id that AppFamilies does not know is shown as it is, so a rule for such a family can still be
// read in the list.
QString familyLabel(const QString& id)
{
    const AppFamily* family = AppFamilies::byId(id);
    return family ? family->label : id;
}

} // namespace

// The rules are read from the settings once, here. From then on m_rules is what counts, and a save
// replaces the stored rules with it.
LinksSheet::LinksSheet(AppState& state, LocaleStore& locale, QWidget* parent)
    : QDialog(parent)
    , m_state(state)
    , m_locale(locale)
    , m_rules(links::readLinkSettings(settings()).rules)
{
    setObjectName(QStringLiteral("LinksSheet"));
    setModal(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(26, 22, 26, 20);
    column->setSpacing(10);

    m_title = new QLabel(this);
    m_title->setFont(Theme::font(18, QFont::Bold, true));
    m_message = note(this);
    column->addWidget(m_title);
    column->addWidget(m_message);

    // The rules, in order.
    m_rulesHeading = heading(this);
    column->addWidget(m_rulesHeading);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("linkRules"));
    m_list->setDragDropMode(QAbstractItemView::InternalMove);
    m_list->setDefaultDropAction(Qt::MoveAction);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setMinimumHeight(150);
    m_list->setFont(Theme::font(12.5, QFont::Normal, true));
    // Key presses reach eventFilter() before the list handles them, which lets the sheet give
    // Alt+arrows and Delete its own meaning.
    m_list->installEventFilter(this);
    column->addWidget(m_list, 1);
    auto* ruleButtons = new QHBoxLayout();
    ruleButtons->setSpacing(8);
    // Creates one button and stores it through the reference to its field. The text stays empty
    // because retranslate() sets it, at the end of the constructor and again at each language
    // change.
    const auto button = [this, ruleButtons](WhiteReliefButton*& field, const char* name, const char* symbol, const QColor& tint) {
        field = new WhiteReliefButton(QString(), tint, this);
        field->setObjectName(QString::fromLatin1(name));
        field->setSymbol(QString::fromLatin1(symbol));
        field->setFocusPolicy(Qt::StrongFocus);
        ruleButtons->addWidget(field);
    };
    button(m_add, "ajouterRegle", "plus", Theme::blue());
    button(m_edit, "modifierRegle", "pencil", Theme::blue());
    button(m_delete, "supprimerRegle", "trash", Theme::red());
    ruleButtons->addStretch(1);
    button(m_up, "monterRegle", "chevron.up", Theme::purple());
    button(m_down, "descendreRegle", "chevron.down", Theme::purple());
    column->addLayout(ruleButtons);

    // Clean-up and the every-browser switch.
    m_cleanupHeading = heading(this);
    column->addWidget(m_cleanupHeading);
    // The boxes get their stored states before toggled is connected further down, so opening the
    // sheet writes nothing.
    const links::LinkSettings stored = links::readLinkSettings(settings());
    m_unwrap = new QCheckBox(this);
    m_unwrap->setObjectName(QStringLiteral("unwrap"));
    m_unwrap->setChecked(stored.cleanup.unwrap);
    m_strip = new QCheckBox(this);
    m_strip->setObjectName(QStringLiteral("stripTracking"));
    m_strip->setChecked(stored.cleanup.stripTracking);
    m_everyBrowser = new QCheckBox(this);
    m_everyBrowser->setObjectName(QStringLiteral("everyBrowser"));
    m_everyBrowser->setChecked(stored.everyBrowser);
    m_everyBrowserHint = note(this);
    for (QCheckBox* box : {m_unwrap, m_strip, m_everyBrowser}) {
        box->setFont(Theme::font(12.5, QFont::Normal, true));
        column->addWidget(box);
    }
    column->addWidget(m_everyBrowserHint);

    // Try a link.
    m_tryHeading = heading(this);
    column->addWidget(m_tryHeading);
    m_try = new QLineEdit(this);
    m_try->setObjectName(QStringLiteral("tryLink"));
    m_try->setClearButtonEnabled(true);
    column->addWidget(m_try);
    m_tryResult = new QLabel(this);
    m_tryResult->setObjectName(QStringLiteral("tryResult"));
    m_tryResult->setFont(Theme::font(12.5, QFont::DemiBold, true));
    m_tryResult->setWordWrap(true);
    // The result repeats the typed link. As plain text, any markup in it is shown literally
    // instead of being rendered.
    m_tryResult->setTextFormat(Qt::PlainText);
    column->addWidget(m_tryResult);

    auto* bottom = new QHBoxLayout();
    bottom->addStretch(1);
    m_close = new PremiumPrimaryButton(QString(), Theme::blue(), this);
    m_close->setObjectName(QStringLiteral("fermer"));
    bottom->addWidget(m_close);
    column->addLayout(bottom);

    connect(m_add, &QAbstractButton::clicked, this, [this] { editRule(-1); });
    connect(m_edit, &QAbstractButton::clicked, this, [this] { editRule(m_list->currentRow()); });
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { editRule(m_list->row(item)); });
    connect(m_delete, &QAbstractButton::clicked, this, [this] { deleteRule(m_list->currentRow()); });
    connect(m_up, &QAbstractButton::clicked, this, [this] { moveRule(m_list->currentRow(), m_list->currentRow() - 1); });
    connect(m_down, &QAbstractButton::clicked, this, [this] { moveRule(m_list->currentRow(), m_list->currentRow() + 1); });
    // Dragging a row raises rowsMoved. Rebuilding the list clears and appends rows instead, so the
    // save made by adoptDraggedOrder() does not call it again.
    connect(m_list->model(), &QAbstractItemModel::rowsMoved, this, &LinksSheet::adoptDraggedOrder);
    // Edit and delete need a row, and the move buttons need a neighbour on their side. With three
    // rules and row 2 current, up is enabled and down is not, since 2 + 1 < 3 is false. The limit
    // is m_rules.size() and not the list's count, because an empty rule list still shows one
    // placeholder row.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        for (QWidget* b : {static_cast<QWidget*>(m_edit), static_cast<QWidget*>(m_delete)})
            b->setEnabled(row >= 0);
        m_up->setEnabled(row > 0);
        m_down->setEnabled(row >= 0 && row + 1 < m_rules.size());
    });
    // Toggling one box writes all three values, then the typed link is judged again so that the
    // result follows the new settings.
    const auto saveSwitches = [this] {
        links::writeCleanup(settings(), {m_unwrap->isChecked(), m_strip->isChecked()});
        links::writeEveryBrowser(settings(), m_everyBrowser->isChecked());
        refreshTry();
    };
    for (QCheckBox* box : {m_unwrap, m_strip, m_everyBrowser})
        connect(box, &QCheckBox::toggled, this, saveSwitches);
    connect(m_try, &QLineEdit::textChanged, this, &LinksSheet::refreshTry);
    connect(m_close, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(&m_locale, &LocaleStore::languageChanged, this, &LinksSheet::retranslate);
    connect(&m_state, &AppState::changed, this, &LinksSheet::refreshTry);

    setMinimumWidth(560);
    // Needs all the widgets to exist, as it sets their texts and fills the rule list through
    // refreshList().
    retranslate();
    m_list->setCurrentRow(m_rules.isEmpty() ? -1 : 0);
    // With no rules, setting row -1 changes nothing and sends no signal. Emitting it by hand gives
    // the buttons their first state in that case too.
    emit m_list->currentRowChanged(m_list->currentRow());
}

// Tells whether a rule can still be delivered: "Ask" has no target to lose, while any other rule
// needs a known web browser family that has the named profile.
bool LinksSheet::targetExists(const links::LinkRule& rule) const
{
    if (rule.ask)
        return true;
    for (const AppFamily& family : m_state.families())
        if (family.id == rule.family && family.isWebBrowser()) {
            const QStringList names =
                family.id == m_state.selectedFamily().id ? m_state.profiles() : m_state.lireProfils(family).noms;
            // The first family with the rule's id settles the answer. The comparison is exact, so
            // a profile renamed by case alone counts as missing.
            return names.contains(rule.profile);
        }
    return false;
}

// Builds the text of one row: what must match, an arrow, then the target. Pattern "example.com"
// with profile "Work" of a family labelled "Browser" gives "example.com  →  Browser · Work"; a
// source follows the pattern after its own arrow, and a lost target adds the missing mark at the
// end.
QString LinksSheet::describe(const links::LinkRule& rule) const
{
    QStringList match;
    if (!rule.pattern.isEmpty())
        match.append(rule.pattern);
    if (!rule.source.isEmpty())
        match.append(QStringLiteral("⟵ ") + rule.source);
    QString target = rule.ask ? m_locale.t(Tr::linkRuleAsk) : familyLabel(rule.family) + QStringLiteral(" · ") + rule.profile;
    if (rule.privateWindow)
        target += QStringLiteral(" (") + m_locale.t(Tr::linkPrivateSuffix) + QLatin1Char(')');
    QString text = match.join(QStringLiteral("  ")) + QStringLiteral("  →  ") + target;
    if (!targetExists(rule))
        text += QStringLiteral("  —  ") + m_locale.t(Tr::linkRuleMissing);
    return text;
}

// Rebuilds all rows from m_rules, as numbers, targets and translated words may each have changed.
void LinksSheet::refreshList()
{
    // Read before clear(), which drops the current row.
    const int current = m_list->currentRow();
    m_list->clear();
    for (int i = 0; i < m_rules.size(); ++i) {
        auto* item = new QListWidgetItem(QStringLiteral("%1.  ").arg(i + 1) + describe(m_rules.at(i)), m_list);
        // The rule's index in m_rules at this moment. A dragged item takes it along, and
        // adoptDraggedOrder() relies on it.
        item->setData(Qt::UserRole, i);
        if (!targetExists(m_rules.at(i)))
            item->setForeground(Theme::red());
    }
    if (m_rules.isEmpty()) {
        // The placeholder has no flags, so it can't be selected or activated, and no UserRole
        // index, so it can't be taken for a rule.
        auto* item = new QListWidgetItem(m_locale.t(Tr::linkRulesNone), m_list);
        item->setFlags(Qt::NoItemFlags);
    }
    // The selection stays at the same position, not on the same rule. After deleting row 2 of
    // three rules, two are left and qBound(0, 2, 1) selects row 1; with no earlier selection, row
    // 0 is taken.
    m_list->setCurrentRow(m_rules.isEmpty() ? -1 : qBound(0, current, int(m_rules.size()) - 1));
}

// Runs the typed text through the state's link decision and puts the answer into words; nothing is
// opened here. An empty field clears the result.
void LinksSheet::refreshTry()
{
    QString text = m_try->text().trimmed();
    if (text.isEmpty()) {
        m_tryResult->clear();
        return;
    }
    // People type addresses as they say them: "github.com/acme" is a web link
    // (a scheme is letters then a colon not followed by a port's digits).
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?![0-9])"));
    if (!scheme.match(text).hasMatch())
        text.prepend(QLatin1String("https://"));
    using links::RouteDecision;
    const RouteDecision d = m_state.decideLink(text);
    QString target;
    switch (d.kind) {
    case RouteDecision::Kind::deliver:
        target = familyLabel(d.familyId) + QStringLiteral(" · ") + d.profile;
        break;
    case RouteDecision::Kind::choose:
        target = m_locale.t(Tr::linkRuleAsk);
        break;
    // These two kinds have no profile to name, so target stays empty and the line consists of the
    // reason alone.
    case RouteDecision::Kind::safari:
    case RouteDecision::Kind::nothing:
        break;
    }
    QString reason;
    switch (d.reason) {
    case RouteDecision::Reason::rule:
        // The translated text holds a placeholder that arg() replaces with the rule's number.
        reason = m_locale.t(Tr::linkReasonRule).arg(d.ruleNumber);
        break;
    case RouteDecision::Reason::openProfile:
        reason = m_locale.t(Tr::linkReasonOpen);
        break;
    case RouteDecision::Reason::severalOpen:
        reason = m_locale.t(Tr::linkReasonSeveral);
        break;
    case RouteDecision::Reason::defaultProfile:
        reason = m_locale.t(Tr::linkReasonDefault);
        break;
    case RouteDecision::Reason::lastProfile:
        reason = m_locale.t(Tr::linkReasonLast);
        break;
    case RouteDecision::Reason::selectedProfile:
        reason = m_locale.t(Tr::linkReasonSelected);
        break;
    case RouteDecision::Reason::firstProfile:
        reason = m_locale.t(Tr::linkReasonFirst);
        break;
    case RouteDecision::Reason::noBrowser:
        reason = m_locale.t(Tr::linkReasonNoBrowser);
        break;
    case RouteDecision::Reason::noProfile:
        reason = m_locale.t(Tr::linkReasonNoProfile);
        break;
    }
    if (d.privateWindow)
        reason += QStringLiteral(", ") + m_locale.t(Tr::linkPrivateSuffix);
    QString line = target.isEmpty() ? reason : QStringLiteral("→ ") + target + QStringLiteral("  —  ") + reason;
    if (d.link != text)
        line += QLatin1Char('\n') + d.link;
    m_tryResult->setText(line);
}

// Sets every text of the sheet in the current language. The constructor uses it for the first
// texts, and languageChanged calls it again.
void LinksSheet::retranslate()
{
    setWindowTitle(m_locale.t(Tr::linksButton));
    m_title->setText(m_locale.t(Tr::linksSheetTitle));
    m_message->setText(m_locale.t(Tr::linksSheetMessage));
    m_rulesHeading->setText(m_locale.t(Tr::linkRules));
    m_add->setText(m_locale.t(Tr::linkRuleAdd));
    m_edit->setText(m_locale.t(Tr::linkRuleEdit));
    m_delete->setText(m_locale.t(Tr::linkRuleDelete));
    m_up->setText(m_locale.t(Tr::linkRuleUp));
    m_down->setText(m_locale.t(Tr::linkRuleDown));
    m_cleanupHeading->setText(m_locale.t(Tr::linkCleanupTitle));
    m_unwrap->setText(m_locale.t(Tr::linkCleanupUnwrap));
    m_strip->setText(m_locale.t(Tr::linkCleanupStrip));
    m_everyBrowser->setText(m_locale.t(Tr::linksEveryBrowser));
    m_everyBrowserHint->setText(m_locale.t(Tr::linksEveryBrowserHint));
    m_tryHeading->setText(m_locale.t(Tr::linkTry));
    m_try->setPlaceholderText(m_locale.t(Tr::linkTryPlaceholder));
    m_close->setText(m_locale.t(Tr::linkClose));
    // The new texts may be wider or narrower, so the layout is told to ask the buttons for their
    // size again.
    for (StyledButton* b : {static_cast<StyledButton*>(m_add), static_cast<StyledButton*>(m_edit), static_cast<StyledButton*>(m_delete), static_cast<StyledButton*>(m_up), static_cast<StyledButton*>(m_down), m_close})
        b->updateGeometry();
    // The rows and the trial result contain translated words as well, so both are built anew.
    refreshList();
    refreshTry();
}

// Callers change m_rules first. The list is rebuilt from it, so callers that want another row
// selected set it after this call.
void LinksSheet::save()
{
    links::writeLinkRules(settings(), m_rules);
    refreshList();
    refreshTry();
}

// A new rule goes last. save() keeps the earlier position selected, so the new row is selected
// afterwards.
void LinksSheet::addRule(const links::LinkRule& rule)
{
    m_rules.append(rule);
    save();
    m_list->setCurrentRow(int(m_rules.size()) - 1);
}

// An index outside the list is ignored and nothing is saved.
void LinksSheet::replaceRule(int index, const links::LinkRule& rule)
{
    if (index < 0 || index >= m_rules.size())
        return;
    m_rules[index] = rule;
    save();
}

// Called with the list's current row, which is -1 when none is selected; the range check turns
// that into no action.
void LinksSheet::deleteRule(int index)
{
    if (index < 0 || index >= m_rules.size())
        return;
    m_rules.removeAt(index);
    save();
}

// Both ends are checked, so the buttons and keys can pass row - 1 or row + 1 without looking.
// Moving row 0 up asks for -1 and does nothing. The selection then follows the moved rule, so
// repeated moves carry the same one along.
void LinksSheet::moveRule(int from, int to)
{
    if (from < 0 || from >= m_rules.size() || to < 0 || to >= m_rules.size() || from == to)
        return;
    m_rules.move(from, to);
    save();
    m_list->setCurrentRow(to);
}

// Turns the order of the rows into the order of the rules. With rules A, B, C and C dragged to the
// top, the rows carry 2, 0, 1 and the result is C, A, B; saving then numbers the items 0, 1, 2
// again.
void LinksSheet::adoptDraggedOrder()
{
    // The list's rows after a drag, each carrying its rule's former place.
    QList<links::LinkRule> reordered;
    for (int row = 0; row < m_list->count(); ++row) {
        const QVariant index = m_list->item(row)->data(Qt::UserRole);
        if (index.isValid() && index.toInt() >= 0 && index.toInt() < m_rules.size())
            reordered.append(m_rules.at(index.toInt()));
    }
    // A different count means that a row was lost, doubled or not a rule. m_rules is then left
    // alone and the list is drawn from it again, which undoes the drag on screen.
    if (reordered.size() != m_rules.size())
        return refreshList();
    const int current = m_list->currentRow();
    m_rules = reordered;
    save();
    m_list->setCurrentRow(current);
}

// Opens the editor and waits for it. Cancelling leaves the rules and settings untouched.
void LinksSheet::editRule(int index)
{
    // Any index outside the list means a new rule, not just -1. The editor then starts from a
    // default LinkRule.
    const bool adding = index < 0 || index >= m_rules.size();
    LinkRuleEditor editor(m_state, m_locale, adding ? links::LinkRule() : m_rules.at(index), this);
    if (editor.exec() != QDialog::Accepted)
        return;
    if (adding)
        addRule(editor.rule());
    else
        replaceRule(index, editor.rule());
}

bool LinksSheet::eventFilter(QObject* watched, QEvent* event)
{
    // In the list, Alt+arrows move the selected rule and Delete removes it.
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const int row = m_list->currentRow();
        if (key->modifiers() == Qt::AltModifier && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
            // The key is consumed even when moveRule() refuses, as at either end of the list, so
            // the list does not also act on the arrow.
            moveRule(row, row + (key->key() == Qt::Key_Up ? -1 : 1));
            return true;
        }
        if (key->key() == Qt::Key_Delete) {
            deleteRule(row);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

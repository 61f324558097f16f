/*
 * Fills a form from one link rule and builds the edited rule from it again. The constructor copies
 * the rule, loads the fields and offers the profiles of the web browser families as targets;
 * rule() later reads the fields back over that copy. Between the two, the chosen target travels as
 * the combo's item data, one string that joins family and profile. Nothing is written to the
 * settings here, so the caller takes rule() after the dialog has been accepted.
 */
#include "ui/LinkRuleEditor.h"
#include "i18n/LocaleStore.h"
#include "i18n/Tr.h"
#include "model/AppState.h"
#include "platform/ActiveApplication.h"
#include "style/Buttons.h"
#include "style/Theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The combo's data: "familyId\nprofile", or empty for "Ask".
QString targetKey(const QString& familyId, const QString& profile)
{
    // The newline parts the two halves, so a family id must not contain one. "abc" and "Work" give
    // "abc\nWork", which rule() splits at its first newline.
    return familyId + QLatin1Char('\n') + profile;
}

} // namespace

LinkRuleEditor::LinkRuleEditor(AppState& state, LocaleStore& locale, const links::LinkRule& rule, QWidget* parent)
    : QDialog(parent)
    , m_rule(rule)
{
    setObjectName(QStringLiteral("LinkRuleEditor"));
    setWindowTitle(locale.t(rule.pattern.isEmpty() && rule.source.isEmpty() ? Tr::linkRuleAdd : Tr::linkRuleEdit));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(22, 20, 22, 18);
    column->setSpacing(12);

    auto* form = new QFormLayout();
    form->setSpacing(8);
    m_pattern = new QLineEdit(rule.pattern, this);
    m_pattern->setPlaceholderText(locale.t(Tr::linkRulePatternHint));
    // setMaxLength also cuts text that is already in the field, so a stored pattern over the limit
    // is shortened as the dialog opens.
    m_pattern->setMaxLength(links::kMaxPatternLength);
    m_pattern->setObjectName(QStringLiteral("rulePattern"));
    form->addRow(locale.t(Tr::linkRulePattern), m_pattern);
    m_source = new QLineEdit(rule.source, this);
    m_source->setPlaceholderText(locale.t(Tr::linkRuleSourceHint));
    m_source->setObjectName(QStringLiteral("ruleSource"));
    form->addRow(locale.t(Tr::linkRuleSource), m_source);
    m_sourceNote = new QLabel(locale.t(Tr::linkSourceUnknown), this);
    m_sourceNote->setObjectName(QStringLiteral("sourceInconnue"));
    m_sourceNote->setWordWrap(true);
    m_sourceNote->setFont(Theme::font(11, QFont::Normal, true));
    // Asked once, while the dialog is built; the note does not follow a later change.
    m_sourceNote->setVisible(!platform::activeApplicationKnown());
    form->addRow(QString(), m_sourceNote);

    m_target = new QComboBox(this);
    m_target->setObjectName(QStringLiteral("ruleTarget"));
    m_target->addItem(locale.t(Tr::linkRuleAsk), QString());
    for (const AppFamily& family : state.families()) {
        if (!family.isWebBrowser())
            continue;
        // The selected family's names come from the state's current list, the others through
        // lireProfils. LinksSheet::targetExists picks its source in the same way, so both must
        // change together or an offered profile could be marked as missing.
        const QStringList names = family.id == state.selectedFamily().id ? state.profiles() : state.lireProfils(family).noms;
        for (const QString& name : names)
            m_target->addItem(family.label + QStringLiteral(" · ") + name, targetKey(family.id, name));
    }
    if (!rule.ask && !rule.family.isEmpty()) {
        // The whole key is compared, so family and profile must both match; -1 means that this
        // pair is not on offer.
        int index = m_target->findData(targetKey(rule.family, rule.profile));
        if (index < 0) {
            // A target that is gone stays selectable as it was, marked.
            m_target->addItem(rule.family + QStringLiteral(" · ") + rule.profile + QStringLiteral(" (")
                                  + locale.t(Tr::linkRuleMissing) + QLatin1Char(')'),
                              targetKey(rule.family, rule.profile));
            index = m_target->count() - 1;
        }
        m_target->setCurrentIndex(index);
    } else if (!rule.ask && m_target->count() > 1) {
        // A rule that is not "Ask" but names no family starts on row 1, the first browser profile,
        // since row 0 is "Ask". With no profile to offer, it stays on "Ask".
        m_target->setCurrentIndex(1);
    }
    form->addRow(locale.t(Tr::linkRuleTarget), m_target);
    m_private = new QCheckBox(locale.t(Tr::linkRulePrivate), this);
    m_private->setChecked(rule.privateWindow);
    m_private->setObjectName(QStringLiteral("rulePrivate"));
    form->addRow(QString(), m_private);
    column->addLayout(form);

    auto* buttons = new QHBoxLayout();
    auto* cancel = new WhiteReliefButton(locale.t(Tr::cancel), Theme::red(), this);
    auto* ok = new PremiumPrimaryButton(locale.t(Tr::ok), Theme::blue(), this);
    ok->setObjectName(QStringLiteral("ok"));
    m_ok = ok;
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    column->addLayout(buttons);
    connect(cancel, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(ok, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(m_pattern, &QLineEdit::textChanged, this, &LinkRuleEditor::refreshOk);
    connect(m_source, &QLineEdit::textChanged, this, &LinkRuleEditor::refreshOk);
    // Return calls accept() without going through the OK button, so the button's state is tested
    // here to keep a blank rule out.
    connect(m_pattern, &QLineEdit::returnPressed, this, [this] {
        if (m_ok->isEnabled())
            accept();
    });
    setMinimumWidth(440);
    // The fields received their text before textChanged was connected, so the first state of OK
    // has to be set by hand.
    refreshOk();
}

void LinkRuleEditor::refreshOk()
{
    // One of the two is enough. Blanks are trimmed as in rule(), so a field holding just spaces
    // counts as empty in both places.
    m_ok->setEnabled(!m_pattern->text().trimmed().isEmpty() || !m_source->text().trimmed().isEmpty());
}

links::LinkRule LinkRuleEditor::rule() const
{
    // Starting from the copy keeps what the form has no field for.
    links::LinkRule rule = m_rule;
    rule.pattern = m_pattern->text().trimmed();
    rule.source = m_source->text().trimmed();
    const QString key = m_target->currentData().toString();
    rule.ask = key.isEmpty();
    rule.family = rule.ask ? QString() : key.section(QLatin1Char('\n'), 0, 0);
    // Takes everything after the first newline, so a profile name that itself contains a newline
    // comes back whole.
    rule.profile = rule.ask ? QString() : key.section(QLatin1Char('\n'), 1);
    rule.privateWindow = m_private->isChecked();
    return rule;
}

#pragma once
#include "links/LinkDecision.h"

#include <QDialog>

class AppState;
class LocaleStore;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// Edits one link rule: the address pattern, the source application, the
// target (any profile of any browser family, or "Ask") and the private
// window. Unknown keys of the rule stay as they were.
class LinkRuleEditor : public QDialog {
    Q_OBJECT
public:
    LinkRuleEditor(AppState& state, LocaleStore& locale, const links::LinkRule& rule, QWidget* parent = nullptr);

    links::LinkRule rule() const;
    QLineEdit* patternField() const { return m_pattern; }
    QLineEdit* sourceField() const { return m_source; }
    QComboBox* targetBox() const { return m_target; }
    QCheckBox* privateSwitch() const { return m_private; }

private:
    void refreshOk();

    links::LinkRule m_rule;
    QLineEdit* m_pattern = nullptr;
    QLineEdit* m_source = nullptr;
    QLabel* m_sourceNote = nullptr;
    QComboBox* m_target = nullptr;
    QCheckBox* m_private = nullptr;
    QWidget* m_ok = nullptr;
};

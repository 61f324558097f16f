#pragma once
#include "links/LinkRules.h"

#include <QDialog>
#include <QList>

class AppState;
class LocaleStore;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class StyledButton;
class WhiteReliefButton;

// The "Links" sheet of the main window: the rules in order (add, edit,
// delete, reorder by dragging or with the move buttons and Alt+arrows), the
// clean-up switches, the "every open profile, every browser" switch, and a
// field in which a typed link shows, live, where it would go and why. Every
// change is saved at once in the program's settings.
class LinksSheet : public QDialog {
    Q_OBJECT
public:
    LinksSheet(AppState& state, LocaleStore& locale, QWidget* parent = nullptr);

    QListWidget* ruleList() const { return m_list; }
    QLineEdit* tryField() const { return m_try; }
    QLabel* tryResult() const { return m_tryResult; }
    QCheckBox* unwrapSwitch() const { return m_unwrap; }
    QCheckBox* stripSwitch() const { return m_strip; }
    QCheckBox* everyBrowserSwitch() const { return m_everyBrowser; }

    // Adds or replaces a rule and saves (the editor's result; tests call it directly).
    void addRule(const links::LinkRule& rule);
    void replaceRule(int index, const links::LinkRule& rule);
    void deleteRule(int index);
    void moveRule(int from, int to);
    const QList<links::LinkRule>& rules() const { return m_rules; }
    // The rule editor, for a new rule (index -1) or rule `index`.
    void editRule(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void retranslate();
    void refreshList();
    void refreshTry();
    void save();
    void adoptDraggedOrder();
    QString describe(const links::LinkRule& rule) const;
    bool targetExists(const links::LinkRule& rule) const;

    AppState& m_state;
    LocaleStore& m_locale;
    QList<links::LinkRule> m_rules;

    QLabel* m_title = nullptr;
    QLabel* m_message = nullptr;
    QLabel* m_rulesHeading = nullptr;
    QListWidget* m_list = nullptr;
    WhiteReliefButton* m_add = nullptr;
    WhiteReliefButton* m_edit = nullptr;
    WhiteReliefButton* m_delete = nullptr;
    WhiteReliefButton* m_up = nullptr;
    WhiteReliefButton* m_down = nullptr;
    QLabel* m_cleanupHeading = nullptr;
    QCheckBox* m_unwrap = nullptr;
    QCheckBox* m_strip = nullptr;
    QCheckBox* m_everyBrowser = nullptr;
    QLabel* m_everyBrowserHint = nullptr;
    QLabel* m_tryHeading = nullptr;
    QLineEdit* m_try = nullptr;
    QLabel* m_tryResult = nullptr;
    StyledButton* m_close = nullptr;
};

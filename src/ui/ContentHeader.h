#pragma once
#include <QWidget>

class AppState;
class CircleIconButton;
class CorvelleIcon;
class FamilyPicker;
class LanguagePicker;
class LocaleStore;
class QLabel;
class WhiteReliefButton;

// The window's top row: the animated logo, the product name and tagline, the
// family and language pickers, the help button and the commands' menu button.
class ContentHeader : public QWidget {
    Q_OBJECT
public:
    ContentHeader(AppState& state, LocaleStore& locale, QWidget* parent = nullptr);

    CorvelleIcon* icon() const { return m_icon; }
    FamilyPicker* familyPicker() const { return m_family; }
    LanguagePicker* languagePicker() const { return m_language; }
    CircleIconButton* helpButton() const { return m_help; }
    // The ☰ button that opens the program's commands (its menu is the owner's).
    CircleIconButton* menuButton() const { return m_menu; }
    QLabel* tagline() const { return m_tagline; }
    // Opens the Links sheet (rules, clean-up, where a link would go).
    WhiteReliefButton* linksButton() const { return m_links; }

signals:
    void helpRequested();
    void linksRequested();
    // The ☰ button was pressed: the owner shows its commands at that point (global).
    void menuRequested(const QPoint& below);

private:
    void retranslate();

    LocaleStore& m_locale;
    CorvelleIcon* m_icon;
    QLabel* m_tagline;
    FamilyPicker* m_family;
    LanguagePicker* m_language;
    CircleIconButton* m_help;
    WhiteReliefButton* m_links = nullptr;
    CircleIconButton* m_menu;
};

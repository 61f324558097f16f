#pragma once
#include <QWidget>

class LocaleStore;
class QLabel;
class QAbstractButton;

// The window's last line: "Made with ❤️ by" and a link to the maker's page,
// which opens in the interface language.
class CreditLine : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kMakerName = "Corvelle Studio";
    static constexpr const char* kMakerHomePage = "https://corvelle.app/";

    explicit CreditLine(LocaleStore& locale, QWidget* parent = nullptr);

    // The maker's page with `lang` set to the current language code.
    QUrl makerPage() const;
    QLabel* text() const { return m_text; }
    QAbstractButton* link() const { return m_link; }

private:
    void retranslate();

    LocaleStore& m_locale;
    QLabel* m_text;
    QAbstractButton* m_link;
};

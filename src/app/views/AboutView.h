#pragma once
#include <QUrl>
#include <QVariantMap>
#include <QWidget>

#include <functional>

class DeveloperCard;
class GradientText;
class LocaleStore;
class QLabel;

// The About window's content: logo, name, tagline, version badge, the folding
// developer card, rights, the credit link to the maker's page (in the
// interface language) and the trademark notice. 380 points wide; its height
// follows the content.
class AboutView : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kMakerHomePage = "https://corvelle.app/";

    // `bundleInfo` is the program's own bundle information (tests give their own).
    AboutView(LocaleStore& locale, const QVariantMap& bundleInfo, QWidget* parent = nullptr);

    // The badge as shown: the word for "Version", a space, the version.
    QString versionBadgeText() const;
    // The maker's home page with `lang` set to the interface language code.
    QUrl creditLink() const;
    DeveloperCard* developerCard() const { return m_card; }
    // What a click on the credit link does; opens the address by default.
    void setLinkOpener(std::function<void(const QUrl&)> opener) { m_opener = std::move(opener); }
    void openCreditLink();

private:
    void retranslate();

    LocaleStore& m_locale;
    QString m_version;
    QLabel* m_tagline;
    QLabel* m_badge;
    DeveloperCard* m_card;
    QLabel* m_credits;
    QLabel* m_madeWith;
    QLabel* m_disclaimer;
    std::function<void(const QUrl&)> m_opener;
};

/*
 * Checks that the language and its texts follow one string kept in the standard user defaults.
 * Each test opens a Sandbox before it touches those defaults, seeds or clears the string, and then
 * looks through a LocaleStore. Together they fix three rules: a missing or unknown code reads as
 * French without being rewritten, a change is stored before observers hear of it, and lookups hold
 * no cached language.
 */
#include "i18n/LocaleStore.h"
#include "i18n/Tr.h"
#include "platform/UserDefaults.h"
#include "support/Sandbox.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// Must be the key that LocaleStore itself uses, since the tests seed and inspect its setting from
// outside.
const QString kKey = QStringLiteral("language");

// Reads past LocaleStore to the raw value. The optional keeps nothing stored apart from an empty
// string.
std::optional<QString> storedCode()
{
    return platform::UserDefaults::standard().string(kKey);
}

} // namespace

TEST(LocaleStore, FirstStartIsFrenchAndCreationWritesNothing)
{
    Sandbox sandbox;
    LocaleStore locale;
    EXPECT_EQ(locale.languageCode(), QStringLiteral("fr"));
    EXPECT_EQ(locale.language(), Language::fr);
    EXPECT_EQ(locale.t(Tr::profiles), QStringLiteral("Profils"));
    EXPECT_FALSE(storedCode()) << "reading the language must not store a default";
}

TEST(LocaleStore, StoredEnglishGivesEnglishTexts)
{
    Sandbox sandbox;
    platform::UserDefaults::standard().setValue(kKey, QStringLiteral("en"));
    LocaleStore locale;
    EXPECT_EQ(locale.language(), Language::en);
    EXPECT_EQ(locale.t(Tr::deleteConfirmTitle), QStringLiteral("Delete this profile?"));
}

TEST(LocaleStore, UnknownCodesFallBackToFrenchAndStayStored)
{
    // The match is exact: capitals and a leading space are enough to make a code unknown.
    for (const QString& code : {QStringLiteral("EN"), QStringLiteral("it"), QString(), QStringLiteral(" de")}) {
        // A new sandbox in each round keeps one code from leaking into the next.
        Sandbox sandbox;
        platform::UserDefaults::standard().setValue(kKey, code);
        LocaleStore locale;
        EXPECT_EQ(locale.language(), Language::fr) << code.toStdString();
        EXPECT_EQ(locale.languageCode(), code);
        EXPECT_EQ(locale.t(Tr::retry), QStringLiteral("Réessayer"));
        EXPECT_EQ(storedCode(), code) << "the stored string is left as it was";
    }

    // A value of the wrong type reads as no value, and is not overwritten either.
    Sandbox sandbox;
    platform::UserDefaults::standard().setValue(kKey, 42);
    LocaleStore locale;
    EXPECT_EQ(locale.languageCode(), QStringLiteral("fr"));
    EXPECT_EQ(locale.language(), Language::fr);
    EXPECT_EQ(platform::UserDefaults::standard().value(kKey).toInt(), 42);
}

TEST(LocaleStore, PickingALanguageStoresItAndNotifiesWithTheNewValueInPlace)
{
    Sandbox sandbox;
    platform::UserDefaults::standard().setValue(kKey, QStringLiteral("it"));
    LocaleStore locale;
    QSignalSpy spy(&locale, &LocaleStore::languageChanged);
    QString seenByObserver;
    // The observer looks up a text inside the signal, so a signal sent before the value was stored
    // would give it French here.
    QObject::connect(&locale, &LocaleStore::languageChanged, [&] { seenByObserver = locale.t(Tr::helpMenu); });

    locale.setLanguage(Language::de);
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(storedCode(), QStringLiteral("de"));
    EXPECT_EQ(seenByObserver, QStringLiteral("Corvelle-Hilfe")) << "an observer redrawing at once sees German";
    EXPECT_EQ(locale.t(Tr::aboutMenu), QStringLiteral("Über Corvelle"));

    // The raw code is a two-way binding: any string goes in as it is.
    locale.setLanguageCode(QStringLiteral("es"));
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(locale.language(), Language::es);
    locale.setLanguageCode(QStringLiteral("xx"));
    EXPECT_EQ(storedCode(), QStringLiteral("xx"));
    EXPECT_EQ(locale.language(), Language::fr);
}

TEST(LocaleStore, EveryLookupReadsTheCurrentSetting)
{
    Sandbox sandbox;
    LocaleStore first;
    LocaleStore second;
    first.setLanguage(Language::en);
    EXPECT_EQ(second.t(Tr::cancel), QStringLiteral("Cancel"));
    // Removed behind both stores' backs: a language remembered by either would still give English.
    platform::UserDefaults::standard().remove(kKey);
    EXPECT_EQ(first.t(Tr::cancel), QStringLiteral("Annuler"));
}

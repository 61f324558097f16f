/*
 * Reads the language code from the settings at each lookup, turns it into a Language and picks
 * that variant of a text; both setters end in the same write, which stores first and signals
 * second.
 */
#include "i18n/LocaleStore.h"
#include "i18n/Tr.h"

#include "platform/UserDefaults.h"

namespace {

QString languageKey()
{
    return QString::fromLatin1(LocaleStore::kLanguageKey);
}

} // namespace

LocaleStore::LocaleStore(QObject* parent)
    : QObject(parent)
{
}

QString LocaleStore::languageCode() const
{
    // A value of another type (a number, a dictionary) counts as no value.
    return platform::UserDefaults::standard().string(languageKey()).value_or(QStringLiteral("fr"));
}

void LocaleStore::setLanguageCode(const QString& code)
{
    platform::UserDefaults::standard().setValue(languageKey(), code);
    emit languageChanged();
}

Language LocaleStore::language() const
{
    // A stored "EN" matches no code, as case counts, and so reads as French.
    return Languages::fromRawValue(languageCode()).value_or(Language::fr);
}

void LocaleStore::setLanguage(Language language)
{
    setLanguageCode(Languages::rawValue(language));
}

QString LocaleStore::t(const LString& text) const
{
    return Tr::forThisSystem(text).text(language());
}

/*
 * Lists the interface languages and maps each to its code, flag and own name. fromRawValue
 * searches allCases through rawValue, so a new language must be added to both to be read back from
 * its code.
 */
#include "i18n/Language.h"

namespace Languages {

const QList<Language>& allCases()
{
    static const QList<Language> cases = {Language::fr, Language::en, Language::es, Language::de};
    return cases;
}

// The match is exact: "de" gives German, while "DE", "de-AT" and an empty string give nullopt.
std::optional<Language> fromRawValue(const QString& code)
{
    for (Language language : allCases())
        if (rawValue(language) == code)
            return language;
    return std::nullopt;
}

QString rawValue(Language language)
{
    switch (language) {
    case Language::fr: return QStringLiteral("fr");
    case Language::en: return QStringLiteral("en");
    case Language::es: return QStringLiteral("es");
    case Language::de: return QStringLiteral("de");
    }
    // Reached only by a value outside the enumerators above; it then counts as French, whereas
    // flag and nativeName return an empty string.
    return QStringLiteral("fr");
}

QString flag(Language language)
{
    switch (language) {
    case Language::fr: return QStringLiteral("🇫🇷");
    case Language::en: return QStringLiteral("🇬🇧");
    case Language::es: return QStringLiteral("🇪🇸");
    case Language::de: return QStringLiteral("🇩🇪");
    }
    return QString();
}

QString nativeName(Language language)
{
    switch (language) {
    case Language::fr: return QStringLiteral("Français");
    case Language::en: return QStringLiteral("English");
    case Language::es: return QStringLiteral("Español");
    case Language::de: return QStringLiteral("Deutsch");
    }
    return QString();
}

} // namespace Languages

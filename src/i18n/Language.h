#pragma once
#include <QList>
#include <QString>
#include <optional>

// The four interface languages, in the order the language picker lists them.
enum class Language { fr, en, es, de };

namespace Languages {

const QList<Language>& allCases();
// Exact, case-sensitive match of "fr", "en", "es" or "de".
std::optional<Language> fromRawValue(const QString& code);
QString rawValue(Language language);
QString flag(Language language);
QString nativeName(Language language);

} // namespace Languages

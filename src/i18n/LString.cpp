/*
 * Picks one of an LString's four texts by language, with French as fallback.
 */
#include "i18n/LString.h"

const QString& LString::text(Language language) const
{
    switch (language) {
    case Language::fr: return fr;
    case Language::en: return en;
    case Language::es: return es;
    case Language::de: return de;
    }
    return fr;
}

#pragma once
#include "i18n/Language.h"

#include <QString>

// One interface text in the four languages. All four variants are always present.
struct LString {
    QString fr;
    QString en;
    QString es;
    QString de;

    const QString& text(Language language) const;
};

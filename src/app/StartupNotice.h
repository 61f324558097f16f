#pragma once
#include "i18n/Language.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace platform {
struct LegacyMoveReport;
}

// What the preparations made before the window opens left undone (earlier
// folders not moved, bundles in the program's own applications folder that it
// did not make and so left alone), said once in the window's notice at start.
// Nothing when everything went through.
std::optional<QString> startupNotice(Language language, const platform::LegacyMoveReport& legacyMove,
                                     const QStringList& applicationsLeftInPlace);

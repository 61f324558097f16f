/*
 * Gathers what start-up left undone into one translated text, a paragraph per kind of leftover.
 */
#include "app/StartupNotice.h"

#include "i18n/Tr.h"
#include "platform/LegacyFolders.h"

std::optional<QString> startupNotice(Language language, const platform::LegacyMoveReport& legacyMove,
                                     const QStringList& applicationsLeftInPlace)
{
    QStringList parts;
    const QChar newline = QLatin1Char('\n');
    if (!legacyMove.inUse.isEmpty())
        parts.append(Tr::legacyFoldersInUse.text(language).arg(legacyMove.inUse.join(newline)));
    if (!legacyMove.notMoved.isEmpty())
        parts.append(Tr::legacyFoldersNotMoved.text(language).arg(legacyMove.notMoved.join(newline)));
    if (!applicationsLeftInPlace.isEmpty())
        parts.append(Tr::applicationsNotMadeHereKept.text(language).arg(applicationsLeftInPlace.join(newline)));
    if (parts.isEmpty())
        return std::nullopt;
    // One folder in use and two kept bundles give two paragraphs, parted by a blank line, the
    // bundles on a line each.
    return parts.join(QStringLiteral("\n\n"));
}

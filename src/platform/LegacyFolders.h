#pragma once
#include <QString>
#include <QStringList>

namespace platform {

// What the move of the earlier places could not do, for the window to say.
struct LegacyMoveReport {
    QStringList inUse;    // left for a later start: a running program uses them
    QStringList notMoved; // could not be moved (copy failed, no room…)
    bool isEmpty() const { return inUse.isEmpty() && notMoved.isEmpty(); }
};

// Earlier builds kept the program's data under ~/Library/Application Support
// and its settings under ~/Library/Preferences on every system. Moves them,
// once, to the data and settings folders of this system: the "Corvelle" data
// folder (profile data, photos, journal) and the settings file of `domain`.
// Nothing is lost: an item whose new place is already taken stays where it
// is (folders are merged item by item); an item a running program uses (a
// browser's profile data) is left for a later start; across file systems an
// item is copied, the copy checked, and only then the original removed; a
// symbolic link moved keeps pointing at its target. Does nothing where the
// old and new places are the same (macOS). Every item left is logged and
// reported.
LegacyMoveReport moveLegacyUserFolders(const QString& domain);

// The report of the move made at this start, for the window.
const LegacyMoveReport& lastLegacyMoveReport();

} // namespace platform

#pragma once
#include <QString>

namespace platform {

// Earlier builds kept the program's data under ~/Library/Application Support
// and its settings under ~/Library/Preferences on every system. Moves them,
// once, to the data and settings folders of this system: the "Corvelle" data
// folder (profile data, photos, journal) and the settings file of `domain`.
// Nothing is lost: an item whose new place is already taken stays where it
// is (folders are merged item by item), and a move that fails is logged and
// left. Does nothing where the old and new places are the same (macOS).
void moveLegacyUserFolders(const QString& domain);

} // namespace platform

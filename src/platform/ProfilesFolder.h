#pragma once
#include <QString>

namespace platform {

// Where one Gecko application keeps its profiles.ini, on each system, as the
// catalogue states it. The platform picks the place of the system it runs on.
struct ProfilesFolderPlaces {
    // Relative to the home folder, e.g. "Library/Application Support/Firefox".
    QString macOS;
    // Relative to the home folder, e.g. ".mozilla/firefox": where the Linux
    // build has always kept its profiles, and keeps them still while it exists.
    QString linuxHome;
    // Relative to the user's settings folder ($XDG_CONFIG_HOME), e.g.
    // "mozilla/firefox": where newer Linux builds start when linuxHome does
    // not exist. Empty for applications that only know linuxHome.
    QString linuxConfig;
};

// The folder of the application's profiles.ini on this system. On Linux this
// is the choice the engine itself makes: the home-folder place when it exists
// as a folder, else the settings-folder place (measured with firefox-esr 153:
// an existing ~/.mozilla/firefox wins even over a ~/.config/mozilla/firefox
// that holds a profiles.ini).
QString profilesFolder(const ProfilesFolderPlaces& places);

} // namespace platform

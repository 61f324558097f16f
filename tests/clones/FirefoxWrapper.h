#pragma once
#include <QString>

// Wraps Debian's firefox-esr as a bundle: <folder>/Firefox.app with an
// Info.plist, MacOS/ holding a link to every entry of /usr/lib/firefox-esr
// but the main binary, which is copied (so the running process's executable
// lies inside the bundle), and Resources/firefox.icns from the system icons.
// Returns the bundle path, or an empty string when firefox-esr is missing.
QString makeFirefoxWrapper(const QString& folder);

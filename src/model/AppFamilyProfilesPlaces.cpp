// Where each Gecko family keeps its profiles.ini, on macOS and on Linux, as
// data beside the catalogue. Each Linux row says what it was taken from.
#include "model/AppFamily.h"

#include <QHash>

namespace {

struct Places {
    const char* macOS;
    const char* linuxHome;
    const char* linuxConfig;
};

// macOS: the spec's folders under Library. Linux: the folder the Linux build
// uses in the home folder, and, for engines recent enough to follow the XDG
// base directories, the one it uses under $XDG_CONFIG_HOME when the first
// does not exist. A place under the settings folder costs nothing when the
// application predates it: its home-folder place then exists and wins.
const QHash<QString, Places>& geckoPlaces()
{
    static const QHash<QString, Places> places = {
        // Verified with Debian's firefox-esr 153: -CreateProfile writes
        // ~/.config/mozilla/firefox/profiles.ini, or ~/.mozilla/firefox/ when
        // that folder exists (even when the first holds a profiles.ini).
        {QStringLiteral("firefox"), {"Library/Application Support/Firefox", ".mozilla/firefox", "mozilla/firefox"}},
        // Verified with Debian's thunderbird 153: ~/.thunderbird in every case,
        // even when ~/.config/thunderbird exists.
        {QStringLiteral("thunderbird"), {"Library/Thunderbird", ".thunderbird", ""}},
        // From the projects' documentation (profile folder on Linux). These
        // browsers follow Firefox's engine; its settings-folder place is
        // assumed for their name and only used while the first is missing.
        {QStringLiteral("librewolf"), {"Library/Application Support/LibreWolf", ".librewolf", "librewolf"}},
        {QStringLiteral("waterfox"), {"Library/Application Support/Waterfox", ".waterfox", "waterfox"}},
        {QStringLiteral("floorp"), {"Library/Application Support/Floorp", ".floorp", "floorp"}},
        {QStringLiteral("zen"), {"Library/Application Support/zen", ".zen", "zen"}},
        {QStringLiteral("mullvad"),
         {"Library/Application Support/MullvadBrowser", ".mullvad/mullvadbrowser", "mullvad/mullvadbrowser"}},
        // Older engines (UXP, SeaMonkey): the home-folder place only.
        {QStringLiteral("palemoon"), {"Library/Application Support/Pale Moon", ".moonchild productions/pale moon", ""}},
        {QStringLiteral("basilisk"), {"Library/Application Support/Basilisk", ".moonchild productions/basilisk", ""}},
        {QStringLiteral("seamonkey"), {"Library/Application Support/SeaMonkey", ".mozilla/seamonkey", ""}},
    };
    return places;
}

} // namespace

platform::ProfilesFolderPlaces AppFamily::profilesPlaces() const
{
    const auto known = geckoPlaces().constFind(id);
    if (known != geckoPlaces().constEnd())
        return {QString::fromUtf8(known->macOS), QString::fromUtf8(known->linuxHome),
                QString::fromUtf8(known->linuxConfig)};
    // Families without a profiles.ini: the spec's derivation, unused.
    const QString macOS = QStringLiteral("Library/Application Support/") + profilesININame;
    return {macOS, macOS, QString()};
}

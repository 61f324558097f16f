// The supported applications as Linux systems install them. "Verified" rows
// were checked on this system's packages; the others come from the vendors'
// installation documentation and packages, and are not verified here.
#include "platform/InstalledApplications.h"

namespace platform {

namespace {

// Takes its arguments in the field order of KnownApplication. The four lists share one type, so
// the compiler accepts them in a wrong order: entries are .desktop file names, folders absolute
// paths, programs bare names inside those folders, packages dpkg names. An empty package list is
// allowed and makes find take the version from application.ini or the program's file time.
KnownApplication row(const char* name, const char* identifier, QStringList entries, QStringList folders,
                     QStringList programs, QStringList packages, const char* evidence)
{
    // Aggregate initialisation goes by position: a field added to or moved in the struct needs the
    // same change here. The lists came by value, so moving them spares a second copy.
    return KnownApplication{QString::fromUtf8(name), QString::fromUtf8(identifier), std::move(entries),
                            std::move(folders), std::move(programs), std::move(packages),
                            QString::fromUtf8(evidence)};
}

} // namespace

// find walks this list from the top, and bringInStep builds bundles in the same order. The bundle
// name is the key of a row: it must be unique, since find skips a later row whose name it has
// already found, whereas identifiers may repeat, as in the first two rows. Renaming a row makes
// bringInStep build a bundle under the new name and remove the one under the old, if it was made
// here.
const QList<KnownApplication>& knownApplications()
{
    // Built at the first call and then shared. Order within a row counts too: with folders F1, F2
    // and programs P1, P2, find tests F1/P1, F1/P2, F2/P1, F2/P2 and stops at the first
    // executable, so the preferred folder goes first. Spelling must match the disk, capitals
    // included, as Linux file names usually distinguish case. The stamp holds neither identifier
    // nor evidence, so editing only these leaves an up-to-date bundle as it is.
    static const QList<KnownApplication> rows = {
        row("Firefox ESR", "org.mozilla.firefox", {"firefox-esr.desktop"}, {"/usr/lib/firefox-esr"}, {"firefox-esr"},
            {"firefox-esr"}, "verified: Debian 12 package firefox-esr 153 (desktop entry, folder, program)"),
        row("Firefox", "org.mozilla.firefox", {"firefox.desktop"}, {"/usr/lib/firefox", "/opt/firefox"}, {"firefox"},
            {"firefox"}, "Mozilla's .deb and Debian's firefox (/usr/lib/firefox); Mozilla's tarball guide (/opt/firefox)"),
        row("Thunderbird", "org.mozilla.thunderbird", {"thunderbird.desktop", "org.mozilla.Thunderbird.desktop"},
            {"/usr/lib/thunderbird", "/opt/thunderbird"}, {"thunderbird"}, {"thunderbird"},
            "verified: Debian 12 package thunderbird 153 (program is a link to thunderbird-bin)"),
        row("LibreWolf", "io.gitlab.librewolf-community", {"librewolf.desktop"},
            {"/usr/share/librewolf", "/usr/lib/librewolf", "/opt/librewolf"}, {"librewolf"}, {"librewolf"},
            "LibreWolf's Debian repository package (/usr/share/librewolf)"),
        row("Waterfox", "net.waterfox.waterfox", {"waterfox.desktop"}, {"/usr/lib/waterfox", "/opt/waterfox"},
            {"waterfox"}, {"waterfox"}, "Waterfox's Linux tarball instructions (/opt/waterfox) and distribution packages"),
        row("Floorp", "one.ablaze.floorp", {"floorp.desktop"}, {"/usr/lib/floorp", "/opt/floorp"}, {"floorp"},
            {"floorp"}, "Floorp's Debian repository package (/usr/lib/floorp) and tarball"),
        row("Zen Browser", "app.zen-browser.zen", {"zen.desktop", "zen-browser.desktop"}, {"/opt/zen", "/usr/lib/zen"},
            {"zen", "zen-bin"}, {"zen-browser"}, "Zen's Linux tarball (/opt/zen)"),
        row("Mullvad Browser", "net.mullvad.mullvadbrowser", {"mullvad-browser.desktop"},
            {"/usr/lib/mullvad-browser", "/opt/mullvad-browser"}, {"mullvadbrowser", "mullvad-browser"},
            {"mullvad-browser"}, "Mullvad's Debian repository package"),
        row("Pale Moon", "org.mozilla.palemoon", {"palemoon.desktop"}, {"/usr/lib/palemoon", "/opt/palemoon"},
            {"palemoon"}, {"palemoon"}, "Pale Moon's Linux installation guide (/opt/palemoon) and packages"),
        row("Basilisk", "org.mozilla.basilisk", {"basilisk.desktop"}, {"/usr/lib/basilisk", "/opt/basilisk"},
            {"basilisk"}, {"basilisk"}, "Basilisk's Linux tarball"),
        row("SeaMonkey", "org.mozilla.seamonkey", {"seamonkey.desktop"}, {"/usr/lib/seamonkey", "/opt/seamonkey"},
            {"seamonkey"}, {"seamonkey"}, "SeaMonkey's Linux tarball and distribution packages"),
        row("Google Chrome", "com.google.Chrome", {"google-chrome.desktop"}, {"/opt/google/chrome"}, {"chrome"},
            {"google-chrome-stable"}, "Google's .deb (google-chrome-stable: /opt/google/chrome/chrome)"),
        row("Brave Browser", "com.brave.Browser", {"brave-browser.desktop"}, {"/opt/brave.com/brave"}, {"brave"},
            {"brave-browser"}, "Brave's Debian repository package (/opt/brave.com/brave)"),
        row("Microsoft Edge", "com.microsoft.edgemac", {"microsoft-edge.desktop"}, {"/opt/microsoft/msedge"},
            {"msedge"}, {"microsoft-edge-stable"}, "Microsoft's .deb (/opt/microsoft/msedge)"),
        row("Opera", "com.operasoftware.Opera", {"opera.desktop"}, {"/usr/lib/x86_64-linux-gnu/opera"}, {"opera"},
            {"opera-stable"}, "Opera's .deb (opera-stable)"),
        row("Vivaldi", "com.vivaldi.Vivaldi", {"vivaldi-stable.desktop"}, {"/opt/vivaldi"}, {"vivaldi-bin"},
            {"vivaldi-stable"}, "Vivaldi's .deb (/opt/vivaldi/vivaldi-bin)"),
        row("Chromium", "org.chromium.Chromium", {"chromium.desktop", "chromium-browser.desktop"},
            {"/usr/lib/chromium", "/usr/lib/chromium-browser"}, {"chromium", "chromium-browser"}, {"chromium"},
            "verified: Debian 12 package chromium 156 (/usr/bin/chromium is a wrapper of /usr/lib/chromium/chromium)"),
        row("Visual Studio Code", "com.microsoft.VSCode", {"code.desktop"}, {"/usr/share/code"}, {"code"}, {"code"},
            "Microsoft's .deb (code: /usr/share/code/code)"),
        row("Cursor", "com.todesktop.230313mzl4w4u92", {"cursor.desktop"}, {"/usr/share/cursor", "/opt/Cursor"},
            {"cursor"}, {"cursor"}, "Cursor's .deb (/usr/share/cursor)"),
        row("Discord", "com.hnc.Discord", {"discord.desktop"}, {"/usr/share/discord", "/opt/discord"}, {"Discord"},
            {"discord"}, "Discord's .deb (/usr/share/discord/Discord)"),
        row("Slack", "com.tinyspeck.slackmacgap", {"slack.desktop"}, {"/usr/lib/slack"}, {"slack"}, {"slack-desktop"},
            "Slack's .deb (slack-desktop: /usr/lib/slack/slack)"),
        row("Signal", "org.whispersystems.signal-desktop", {"signal-desktop.desktop"}, {"/opt/Signal"},
            {"signal-desktop"}, {"signal-desktop"}, "Signal's Debian repository package (/opt/Signal)"),
        row("Obsidian", "md.obsidian", {"obsidian.desktop"}, {"/opt/Obsidian"}, {"obsidian"}, {"obsidian"},
            "Obsidian's .deb (/opt/Obsidian)"),
    };
    // The reference stays valid until the program's static objects are destroyed; callers may hold
    // it but not change the rows.
    return rows;
}

} // namespace platform

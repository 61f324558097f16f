/*
 * Holds the fixed catalogue of supported applications and derives from each row whether it is
 * installed, where its profiles live and which key a profile is stored under. The id ties this
 * together: it names the data folder, forms the storage key and decides which rows count as
 * browsers. The engine splits the rows between those read through a profiles.ini and those with
 * one data folder per profile. The list functions filter the same static table and return copies
 * in catalogue order, while byId points into the table itself.
 */
#include "model/AppFamily.h"
#include "model/QLR.h"
#include "platform/Paths.h"

#include <QHash>

namespace {

// The values are matched to AppFamily's members by position, so a member added or moved there must
// be added or moved here too.
AppFamily row(const char* id, const char* label, QStringList prefixes, const char* symbol, const char* ini,
              const char* url, ProfileEngine engine)
{
    return AppFamily{QString::fromUtf8(id), QString::fromUtf8(label), std::move(prefixes),
                     QString::fromUtf8(symbol), QString::fromUtf8(ini), QString::fromUtf8(url), engine};
}

} // namespace

bool AppFamily::isInstalled() const
{
    return !QLR::installedAppNamesMatchingPrefixes(prefixes).isEmpty();
}

QString AppFamily::profilesIniPath() const
{
    return platform::profilesFolder(profilesPlaces()) + QStringLiteral("/profiles.ini");
}

QString AppFamily::userDataRoot() const
{
    // For the brave row this ends in /Corvelle/UserData/brave. The id is thus a folder name on
    // disk: changing one in the catalogue would leave existing profiles behind.
    return platform::applicationSupportDirectory() + QStringLiteral("/Corvelle/UserData/") + id;
}

bool AppFamily::isSafeFolderName(const QString& name)
{
    // Only the exact names "." and ".." are refused, so "a..b" passes. The slash test stops a name
    // such as "../chrome" from reaching another family's folder, and a NUL would cut the path
    // short in system calls.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

QString AppFamily::userDataDir(const QString& profile) const
{
    // An empty result means refusal and must be checked before use: joining "/x" to it would give
    // a path at the root of the file system.
    if (!isSafeFolderName(profile))
        return QString();
    return userDataRoot() + QLatin1Char('/') + profile;
}

QString AppFamily::storageKey(const QString& profile) const
{
    // Firefox profiles use their bare name and the others are prefixed: "Work" stays "Work" for
    // firefox but becomes "brave/Work" for brave. Equal names in two families therefore get
    // different keys, and a value saved under one form is not found under the other.
    if (id == QLatin1String("firefox"))
        return profile;
    return id + QLatin1Char('/') + profile;
}

bool AppFamily::isWebBrowser() const
{
    // Gecko rows count as browsers unless excluded here by id, whereas the other engine needs an
    // explicit entry in chromiumBrowserIDs().
    if (engine == ProfileEngine::gecko)
        return id != QLatin1String("thunderbird");
    return AppFamilies::chromiumBrowserIDs().contains(id);
}

size_t qHash(const AppFamily& family, size_t seed)
{
    // Hashes the same members that the defaulted == compares, so equal rows hash alike. Joining
    // the prefixes with NUL keeps {"a", "b"} distinct from {"ab"}.
    return qHashMulti(seed, family.id, family.label, family.prefixes.join(QChar(0)), family.symbol,
                      family.profilesININame, family.downloadURL, int(family.engine));
}

namespace AppFamilies {

// The first row matters: AppState falls back to it when no family is installed. A new gecko row
// also needs its folders in geckoPlaces(), and a new Chromium browser its id in
// chromiumBrowserIDs(). The table is built on first use and never changes, so references and
// pointers to its rows stay valid.
const QList<AppFamily>& all()
{
    using E = ProfileEngine;
    static const QList<AppFamily> rows = {
        row("firefox", "Firefox", {"firefox", "minefield"}, "flame.fill", "Firefox",
            "https://www.mozilla.org/firefox/download/", E::gecko),
        row("thunderbird", "Thunderbird", {"thunderbird"}, "envelope.fill", "Thunderbird",
            "https://www.thunderbird.net/download/", E::gecko),
        row("librewolf", "LibreWolf", {"librewolf"}, "pawprint.fill", "LibreWolf",
            "https://librewolf.net/installation/macos/", E::gecko),
        row("waterfox", "Waterfox", {"waterfox"}, "drop.fill", "Waterfox", "https://www.waterfox.net/download/",
            E::gecko),
        row("floorp", "Floorp", {"floorp"}, "leaf.fill", "Floorp", "https://floorp.app/download", E::gecko),
        row("zen", "Zen", {"zen browser", "zen.app"}, "moon.stars.fill", "zen", "https://zen-browser.app/download/",
            E::gecko),
        row("mullvad", "Mullvad", {"mullvad browser"}, "hand.raised.fill", "MullvadBrowser",
            "https://mullvad.net/browser/download", E::gecko),
        row("palemoon", "Pale Moon", {"pale moon", "palemoon"}, "moon.fill", "Pale Moon",
            "https://www.palemoon.org/download.shtml", E::gecko),
        row("basilisk", "Basilisk", {"basilisk"}, "lizard.fill", "Basilisk",
            "https://www.basilisk-browser.org/download.shtml", E::gecko),
        row("seamonkey", "SeaMonkey", {"seamonkey"}, "tortoise.fill", "SeaMonkey",
            "https://www.seamonkey-project.org/releases/", E::gecko),
        row("chrome", "Google Chrome", {"google chrome"}, "globe.americas.fill", "chrome",
            "https://www.google.com/chrome/", E::userDataDir),
        row("brave", "Brave", {"brave browser"}, "shield.lefthalf.filled", "brave", "https://brave.com/download/",
            E::userDataDir),
        row("edge", "Microsoft Edge", {"microsoft edge"}, "globe.europe.africa.fill", "edge",
            "https://www.microsoft.com/edge/download", E::userDataDir),
        row("opera", "Opera", {"opera"}, "o.circle.fill", "opera", "https://www.opera.com/download", E::userDataDir),
        row("vivaldi", "Vivaldi", {"vivaldi"}, "v.circle.fill", "vivaldi", "https://vivaldi.com/download/",
            E::userDataDir),
        row("chromium", "Chromium", {"chromium"}, "globe", "chromium",
            "https://www.chromium.org/getting-involved/download-chromium/", E::userDataDir),
        row("arc", "Arc", {"arc"}, "arrow.up.right.circle.fill", "arc", "https://arc.net/download", E::userDataDir),
        row("claude", "Claude", {"claude"}, "sparkle", "claude", "https://claude.ai/download", E::userDataDir),
        row("vscode", "VS Code", {"visual studio code"}, "chevron.left.forwardslash.chevron.right", "vscode",
            "https://code.visualstudio.com/download", E::userDataDir),
        row("cursor", "Cursor", {"cursor"}, "cursorarrow.rays", "cursor", "https://cursor.com/downloads",
            E::userDataDir),
        row("notion", "Notion", {"notion"}, "note.text", "notion", "https://www.notion.com/desktop", E::userDataDir),
        row("slack", "Slack", {"slack"}, "number.square.fill", "slack", "https://slack.com/downloads/mac",
            E::userDataDir),
        row("discord", "Discord", {"discord"}, "message.fill", "discord", "https://discord.com/download",
            E::userDataDir),
        row("signal", "Signal", {"signal"}, "lock.fill", "signal", "https://signal.org/download/", E::userDataDir),
        row("obsidian", "Obsidian", {"obsidian"}, "diamond.fill", "obsidian", "https://obsidian.md/download",
            E::userDataDir),
        row("figma", "Figma", {"figma"}, "pencil.and.outline", "figma", "https://www.figma.com/downloads/",
            E::userDataDir),
    };
    return rows;
}

// The userDataDir engine covers browsers and desktop applications alike, and this set tells them
// apart. A browser missing from it would be returned by electronApps() instead.
const QSet<QString>& chromiumBrowserIDs()
{
    static const QSet<QString> ids = {QStringLiteral("chrome"), QStringLiteral("brave"), QStringLiteral("edge"),
                                      QStringLiteral("opera"), QStringLiteral("vivaldi"), QStringLiteral("chromium"),
                                      QStringLiteral("arc")};
    return ids;
}

QList<AppFamily> available()
{
    QList<AppFamily> result;
    for (const AppFamily& family : all())
        if (family.isInstalled())
            result.append(family);
    return result;
}

// Selects by engine alone, so Thunderbird is included even though isWebBrowser() is false for it.
QList<AppFamily> geckoBrowsers()
{
    QList<AppFamily> result;
    for (const AppFamily& family : all())
        if (family.engine == ProfileEngine::gecko)
            result.append(family);
    return result;
}

QList<AppFamily> chromiumBrowsers()
{
    QList<AppFamily> result;
    for (const AppFamily& family : all())
        if (chromiumBrowserIDs().contains(family.id))
            result.append(family);
    return result;
}

// Takes the userDataDir rows left once the browsers are removed. With geckoBrowsers() and
// chromiumBrowsers(), it places each catalogue row in exactly one list.
QList<AppFamily> electronApps()
{
    QList<AppFamily> result;
    for (const AppFamily& family : all())
        if (family.engine == ProfileEngine::userDataDir && !chromiumBrowserIDs().contains(family.id))
            result.append(family);
    return result;
}

// The comparison is exact, case included. The pointer belongs to the static table, so the caller
// must not delete it, and must expect null for an unknown id.
const AppFamily* byId(const QString& id)
{
    for (const AppFamily& family : all())
        if (family.id == id)
            return &family;
    return nullptr;
}

} // namespace AppFamilies

/*
 * Checks the table of application families and what is derived from its rows: groupings, storage
 * keys, data folders, and the installed bundles that count as a family's. The table test reads
 * constants alone, while the other two create a Sandbox first so that paths and the applications
 * folder belong to the test. Families are compared through their ids, which makes the order of a
 * list part of each check. Bundle names are matched by prefix, and the families with a match make
 * up the available ones.
 */
#include "model/AppFamily.h"
#include "model/QLR.h"
#include "support/Sandbox.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {
QStringList ids(const QList<AppFamily>& families)
{
    QStringList out;
    for (const AppFamily& f : families)
        out.append(f.id);
    return out;
}
} // namespace

TEST(Catalogue, HoldsTheTwentySixRowsInOrderWithTheirGroupings)
{
    const QList<AppFamily>& all = AppFamilies::all();
    ASSERT_EQ(all.size(), 26);
    EXPECT_EQ(ids(all), (QStringList{"firefox", "thunderbird", "librewolf", "waterfox", "floorp", "zen", "mullvad",
                                     "palemoon", "basilisk", "seamonkey", "chrome", "brave", "edge", "opera",
                                     "vivaldi", "chromium", "arc", "claude", "vscode", "cursor", "notion", "slack",
                                     "discord", "signal", "obsidian", "figma"}));
    // The three groups are contiguous slices that cover the table: 10 Gecko rows, 7 Chromium rows
    // and 9 Electron rows make 26. A row added or moved shifts these offsets.
    EXPECT_EQ(ids(AppFamilies::geckoBrowsers()), ids(all.mid(0, 10)));
    EXPECT_EQ(ids(AppFamilies::chromiumBrowsers()), ids(all.mid(10, 7)));
    EXPECT_EQ(ids(AppFamilies::electronApps()), ids(all.mid(17)));
    for (const AppFamily& f : all) {
        EXPECT_TRUE(f.downloadURL.startsWith(QLatin1String("https://"))) << f.id.toStdString();
        EXPECT_FALSE(f.symbol.isEmpty());
        // For this engine the field simply repeats the id; "mullvad" below is a Gecko row where
        // the two differ.
        if (f.engine == ProfileEngine::userDataDir)
            EXPECT_EQ(f.profilesININame, f.id);
    }
    const AppFamily* zen = AppFamilies::byId(QStringLiteral("zen"));
    ASSERT_TRUE(zen);
    // The second prefix includes the extension so that a bundle called exactly "Zen" matches,
    // while a longer name that merely starts with "zen" does not.
    EXPECT_EQ(zen->prefixes, (QStringList{"zen browser", "zen.app"}));
    EXPECT_EQ(AppFamilies::byId(QStringLiteral("mullvad"))->profilesININame, QStringLiteral("MullvadBrowser"));
    EXPECT_EQ(AppFamilies::byId(QStringLiteral("vscode"))->symbol, QStringLiteral("chevron.left.forwardslash.chevron.right"));
}

TEST(Catalogue, PathsKeysAndLinkCapability)
{
    Sandbox sandbox;
    const AppFamily& firefox = *AppFamilies::byId(QStringLiteral("firefox"));
    const AppFamily& librewolf = *AppFamilies::byId(QStringLiteral("librewolf"));
    const AppFamily& thunderbird = *AppFamilies::byId(QStringLiteral("thunderbird"));
    const AppFamily& brave = *AppFamilies::byId(QStringLiteral("brave"));
    const AppFamily& slack = *AppFamilies::byId(QStringLiteral("slack"));

    // Firefox keys are the bare profile name and LibreWolf's carry the family id, so two profiles
    // both named "default-release" do not share settings.
    EXPECT_EQ(firefox.storageKey(QStringLiteral("default-release")), QStringLiteral("default-release"));
    EXPECT_EQ(librewolf.storageKey(QStringLiteral("default-release")), QStringLiteral("librewolf/default-release"));
    EXPECT_EQ(brave.userDataDir(QStringLiteral("Work")), sandbox.applicationSupport() + QStringLiteral("/Corvelle/UserData/brave/Work"));

    EXPECT_TRUE(firefox.isWebBrowser());
    // Thunderbird stands in the Gecko group above, yet it is no web browser: the group alone does
    // not decide this.
    EXPECT_FALSE(thunderbird.isWebBrowser());
    EXPECT_TRUE(brave.isWebBrowser());
    EXPECT_FALSE(slack.isWebBrowser());

    // A name that would leave the family's folder never becomes a path.
    for (const QString& bad : {QStringLiteral(""), QStringLiteral("."), QStringLiteral(".."), QStringLiteral("a/b"),
                               QStringLiteral("../x"), QString(QStringLiteral("a")) + QChar(0) + QStringLiteral("b")})
        EXPECT_TRUE(brave.userDataDir(bad).isEmpty()) << bad.toStdString();
    // Only the exact names "." and ".." are special; "..hidden" is an ordinary folder name and
    // must be accepted.
    EXPECT_FALSE(brave.userDataDir(QStringLiteral("..hidden")).isEmpty());
}

TEST(InstalledApplications, PrefixRulesAndSkipping)
{
    Sandbox sandbox;
    EXPECT_TRUE(AppFamilies::available().isEmpty());

    sandbox.addBundle(QStringLiteral("Firefox Developer Edition"));
    sandbox.addBundle(QStringLiteral("Firefox"));
    // The folder "Firefox Apps" matches the prefix itself, so it is searched, and its bundle is
    // reported with the folder in its name.
    sandbox.addBundle(QStringLiteral("Firefox Apps/Firefox"));
    sandbox.addBundle(QStringLiteral("Zen"));
    sandbox.addBundle(QStringLiteral("Zen Browser"));
    sandbox.addBundle(QStringLiteral("Arcade"));
    // Differs from "Firefox" by case alone, which takes a case-sensitive file system. Both must be
    // found, since prefixes ignore case.
    sandbox.addBundle(QStringLiteral("FIREFOX"));
    sandbox.addBundle(QStringLiteral("Utilities/Firefox"));   // inside a folder that matches nothing: skipped
    // A bundle inside another bundle must not be listed: the search stops at Firefox.app.
    QDir().mkpath(sandbox.applications() + QStringLiteral("/Firefox.app/Contents/Other.app"));

    struct Case { QStringList prefixes; QStringList expected; };
    // The prefix rule is literal: "arc" also takes "Arcade", and "zen.app" matches the bundle
    // "Zen" because the extension takes part in the comparison.
    const Case cases[] = {
        {{"firefox", "minefield"}, {"FIREFOX", "Firefox", "Firefox Apps/Firefox", "Firefox Developer Edition"}},
        {{"zen browser", "zen.app"}, {"Zen", "Zen Browser"}},
        {{"arc"}, {"Arcade"}},
        {{"google chrome"}, {}},
    };
    for (const Case& c : cases) {
        QStringList found = QLR::installedAppNamesMatchingPrefixes(c.prefixes);
        // Both lists are sorted the same way, so the order in which bundles are found is not
        // tested.
        found.sort(Qt::CaseSensitive);
        QStringList expected = c.expected;
        expected.sort(Qt::CaseSensitive);
        EXPECT_EQ(found, expected) << c.prefixes.join(',').toStdString();
    }
    // Families come in catalogue order, not alphabetical order, which puts "arc" last; "Arcade" is
    // what makes it available.
    EXPECT_EQ(ids(AppFamilies::available()), (QStringList{"firefox", "zen", "arc"}));
}

/*
 * Checks how AppState finds families, profiles and versions when built, and what it restores from
 * or writes to the settings. Each test lays out bundles, profile files and stored values in a
 * Sandbox first, because the constructor already reads them; later changes on disk are seen after
 * reload(). A stored choice that no longer fits is replaced in memory while the stored value
 * stays. Two further subjects are the one-time move of older settings and the switch from one
 * family to another.
 */
#include "model/AppState.h"
#include "platform/UserDefaults.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

const AppFamily& family(const char* id)
{
    return *AppFamilies::byId(QString::fromLatin1(id));
}

// The store that tests fill before building an AppState and inspect afterwards.
platform::UserDefaults& settings()
{
    return platform::UserDefaults::standard();
}

// Keeps the order of the list, so comparisons check the order of families as well.
QStringList ids(const QList<AppFamily>& families)
{
    QStringList out;
    for (const AppFamily& f : families)
        out.append(f.id);
    return out;
}

} // namespace

TEST(AppStateStartup, FirstStartListsInstalledFamiliesAndSortsProfiles)
{
    Sandbox sandbox;
    sandbox.addBundle(QStringLiteral("Firefox"));
    // A second bundle of the same family adds a version, not a family.
    sandbox.addBundle(QStringLiteral("firefox Nightly"));
    sandbox.addBundle(QStringLiteral("Brave Browser"));
    Sandbox::writeProfilesIni(family("firefox").profilesIniPath(), {"work", "Default", "alpha"});

    AppState state;
    EXPECT_EQ(ids(state.families()), (QStringList{"firefox", "brave"}));
    EXPECT_EQ(state.selectedFamily().id, QStringLiteral("firefox"));
    // Sorting ignores case: by character code "Default" would come before "alpha". The first name
    // of the sorted list becomes the selection.
    EXPECT_EQ(state.profiles(), (QStringList{"alpha", "Default", "work"}));
    EXPECT_EQ(state.selectedProfile(), QStringLiteral("alpha"));
    EXPECT_EQ(state.versions(), (QStringList{"Firefox", "firefox Nightly"}));
    EXPECT_EQ(state.selectedVersion(), QStringLiteral("Firefox"));
    EXPECT_FALSE(state.profilesIssue());
    EXPECT_FALSE(state.showOnlyOneProfileWarning());
    EXPECT_FALSE(settings().contains(QStringLiteral("lastFamily"))) << "start-up does not write the selection";
}

TEST(AppStateStartup, RestoresTheLastSelectionOnlyWhenStillValid)
{
    Sandbox sandbox;
    sandbox.addBundle(QStringLiteral("Firefox"));
    sandbox.addBundle(QStringLiteral("Firefox Beta"));
    sandbox.addBundle(QStringLiteral("Brave Browser"));
    Sandbox::writeProfilesIni(family("firefox").profilesIniPath(), {"a", "b"});
    QDir().mkpath(family("brave").userDataDir(QStringLiteral("Perso")));
    QDir().mkpath(family("brave").userDataDir(QStringLiteral("Boulot")));
    // Neither a hidden folder nor a plain file counts as a profile; the list expected below holds
    // just the two ordinary folders.
    QDir().mkpath(family("brave").userDataRoot() + QStringLiteral("/.hidden"));
    Sandbox::writeFile(family("brave").userDataRoot() + QStringLiteral("/notes.txt"), "x");

    settings().setValue(QStringLiteral("lastFamily"), QStringLiteral("brave"));
    settings().setValue(QStringLiteral("lastProfile"), QStringLiteral("Perso"));
    // No such version is installed. Family and profile are still restored, as each stored value is
    // judged by itself, and the version falls back to the one available.
    settings().setValue(QStringLiteral("lastVersion"), QStringLiteral("Gone"));
    {
        // The block destroys this state before the settings are changed for the next one.
        AppState state;
        EXPECT_EQ(state.selectedFamily().id, QStringLiteral("brave"));
        EXPECT_EQ(state.profiles(), (QStringList{"Boulot", "Perso"}));
        EXPECT_EQ(state.selectedProfile(), QStringLiteral("Perso"));
        EXPECT_EQ(state.selectedVersion(), QStringLiteral("Brave Browser"));
        EXPECT_FALSE(state.profilesIssue()) << "user-data families never report a profiles issue";
    }

    settings().setValue(QStringLiteral("lastFamily"), QStringLiteral("chrome")); // not installed
    // This version belongs to the family that is fallen back to, so it is kept even though the
    // stored family is refused.
    settings().setValue(QStringLiteral("lastVersion"), QStringLiteral("Firefox Beta"));
    AppState state;
    EXPECT_EQ(state.selectedFamily().id, QStringLiteral("firefox"));
    EXPECT_EQ(state.selectedVersion(), QStringLiteral("Firefox Beta"));
    EXPECT_EQ(state.selectedProfile(), QStringLiteral("a")) << "lastProfile Perso is not a Firefox profile";
    EXPECT_EQ(settings().string(QStringLiteral("lastFamily")), QStringLiteral("chrome")) << "left until the user picks";
}

TEST(AppStateStartup, ProfilesIssueFollowsTheFile)
{
    Sandbox sandbox;
    sandbox.addBundle(QStringLiteral("Firefox"));
    AppState state;
    EXPECT_EQ(state.profilesIssue(), AppState::ProfilesIssue::noFile);
    EXPECT_TRUE(state.profiles().isEmpty());
    EXPECT_FALSE(state.selectedProfile());
    EXPECT_TRUE(state.showOnlyOneProfileWarning());

    // One listed profile is enough to clear the issue and become the selection, once reload() has
    // read the file.
    Sandbox::writeProfilesIni(family("firefox").profilesIniPath(), {"solo"});
    state.reload();
    EXPECT_FALSE(state.profilesIssue());
    EXPECT_EQ(state.selectedProfile(), QStringLiteral("solo"));

    // In UTF-8 the byte E9 must be followed by two continuation bytes; here a line break follows,
    // so decoding fails. The profile read before must not linger in the list.
    Sandbox::writeFile(family("firefox").profilesIniPath(), "[Profile0]\nName=caf\xe9\n"); // Latin-1, not UTF-8
    state.reload();
    EXPECT_EQ(state.profilesIssue(), AppState::ProfilesIssue::unreadable);
    EXPECT_TRUE(state.profiles().isEmpty());
}

TEST(AppStateStartup, NoInstalledFamilyFallsBackToFirefoxAlone)
{
    Sandbox sandbox;
    AppState state;
    // The list of families is not left empty, so there is still one to select, though it has no
    // version to offer.
    EXPECT_EQ(ids(state.families()), QStringList{"firefox"});
    EXPECT_TRUE(state.versions().isEmpty());
    EXPECT_FALSE(state.selectedVersion());
}

TEST(AppStateStartup, MigratesThePredecessorsSettingsAndDataFolderOnce)
{
    Sandbox sandbox;
    // The old settings live in a domain of their own and must be filled before the first AppState,
    // which copies them while being built.
    platform::UserDefaults previous(QStringLiteral("com.Halvane.Quillmere"));
    previous.setValue(QStringLiteral("profileColors"), QVariantMap{{QStringLiteral("work"), QStringLiteral("#112233")}});
    previous.setValue(QStringLiteral("language"), QStringLiteral("de"));
    // A key the program does not use, to show that the copy is selective.
    previous.setValue(QStringLiteral("unrelated"), QStringLiteral("x"));
    QDir().mkpath(sandbox.applicationSupport() + QStringLiteral("/Tessaly/avatars"));

    { AppState state; EXPECT_EQ(state.langueCourante(), Language::de); }
    EXPECT_EQ(settings().string(QStringLiteral("language")), QStringLiteral("de"));
    EXPECT_FALSE(settings().contains(QStringLiteral("unrelated")));
    EXPECT_TRUE(previous.contains(QStringLiteral("language"))) << "nothing is removed from the old domain";
    EXPECT_TRUE(QDir(sandbox.applicationSupport() + QStringLiteral("/Corvelle/avatars")).exists());
    // The data folder is moved, not copied, whereas the old settings stay where they were.
    EXPECT_FALSE(QDir(sandbox.applicationSupport() + QStringLiteral("/Tessaly")).exists());

    // Once the program has colours of its own, the old domain is not read again.
    previous.setValue(QStringLiteral("language"), QStringLiteral("es"));
    { AppState state; }
    EXPECT_EQ(settings().string(QStringLiteral("language")), QStringLiteral("de"));

    // A stored code must match exactly, case included: "EN" is not taken as English. The program
    // then runs in French and leaves the stored value as it is.
    for (const char* stored : {"it", "EN", ""}) {
        settings().setValue(QStringLiteral("language"), QString::fromLatin1(stored));
        AppState state;
        EXPECT_EQ(state.langueCourante(), Language::fr) << stored;
        EXPECT_EQ(settings().string(QStringLiteral("language")), QString::fromLatin1(stored));
    }
}

TEST(AppStateSelection, SelectFamilyReloadsAndRemembersTheChoice)
{
    Sandbox sandbox;
    sandbox.addBundle(QStringLiteral("Firefox"));
    sandbox.addBundle(QStringLiteral("Brave Browser"));
    Sandbox::writeProfilesIni(family("firefox").profilesIniPath(), {"a", "b"});
    QDir().mkpath(family("brave").userDataDir(QStringLiteral("Zed")));
    AppState state;
    // Picks the profile that is not first in the list, so a needless reset to "a" would show
    // below.
    state.setSelectedProfile(QStringLiteral("b"));

    // Created after the selection above, so that only signals from the next call count. Choosing
    // the current family again must do nothing at all.
    QSignalSpy changed(&state, &AppState::changed);
    state.selectFamily(family("firefox"));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(state.selectedProfile(), QStringLiteral("b"));

    QSignalSpy familyChanged(&state, &AppState::selectedFamilyChanged);
    state.selectFamily(family("brave"));
    EXPECT_EQ(familyChanged.count(), 1);
    // Profiles, selection, version and the stored family must all have followed by the time
    // selectFamily() returns.
    EXPECT_EQ(state.profiles(), QStringList{"Zed"});
    EXPECT_EQ(state.selectedProfile(), QStringLiteral("Zed"));
    EXPECT_EQ(state.selectedVersion(), QStringLiteral("Brave Browser"));
    EXPECT_EQ(settings().string(QStringLiteral("lastFamily")), QStringLiteral("brave"));
}

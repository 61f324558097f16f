// Profile apps of real browsers, from creation to deletion: the model creates
// the profile, builds and opens its profile app, sees the browser hold the
// profile, and deletes everything again.
#include "clones/CloneFixtures.h"
#include "clones/QLRCloneBuilder.h"
#include "model/AppState.h"
#include "platform/Workspace.h"
#include "support/BrowserBundles.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Gives the names of visible entries only, and an empty list while the trash folder does not exist
// yet.
QStringList trashed(const Sandbox& sandbox)
{
    return QDir(sandbox.home() + QStringLiteral("/.local/share/Trash/files")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
}

// Picks applications by the path of their executable, so browsers running from outside the sandbox
// are left alone.
void endEverythingIn(const Sandbox& sandbox)
{
    for (const platform::RunningApplication& app : platform::Workspace::shared().runningApplications())
        if (app.executablePath.startsWith(sandbox.root()))
            app.terminate();
}

// Launches the profile as a profile app and waits until the browser holds it.
int launchAndWaitUntilOpen(AppState& state, const QString& profile)
{
    // Empty until the callback runs, so "no answer yet" differs from "answered false": a failed
    // launch ends the wait at once and is reported by the check on the value.
    std::optional<bool> opened;
    state.launch(profile, QStringLiteral("fallback"), [&](bool ok) { opened = ok; });
    // ASSERT_* needs a function returning void, and this one returns int, hence the lambda. A
    // failure leaves only the lambda, so the lines after it still run.
    [&] { ASSERT_TRUE(clonetest::eventually([&] { return opened.has_value(); }, 60000)); }();
    EXPECT_EQ(opened, true);
    EXPECT_FALSE(state.errorMessage());
    [&] { ASSERT_TRUE(clonetest::eventually([&] { return state.openProfiles().contains(profile); }, 30000)); }();
    [&] { ASSERT_TRUE(clonetest::eventually([&] { return state.runningProfiles().contains(profile); }, 10000)); }();
    // A profile that never opened gives 0 here, which the Firefox test's check for a positive pid
    // catches.
    return state.openProfiles().value(profile);
}

} // namespace

TEST(RealBrowserProfileApp, FirefoxProfileFromCreationToTrash)
{
    if (!BrowserBundles::firefoxInstalled())
        GTEST_SKIP() << "firefox-esr is not installed";
    Sandbox sandbox;
    BrowserBundles::prepareEnvironment(sandbox);
    // Must be the same folder that trashed() reads, or the entry counted at the end would be
    // looked for in the wrong place.
    sandbox.setEnv("XDG_DATA_HOME", sandbox.home() + QStringLiteral("/.local/share"));
    ASSERT_TRUE(BrowserBundles::makeFirefox(sandbox.applications()));
    // Created once the environment and the browser bundle are in place, so that what it finds
    // belongs to the sandbox.
    AppState state;

    ASSERT_EQ(state.createProfile(QStringLiteral("Perso")), std::nullopt);
    ASSERT_EQ(state.profiles(), QStringList{"Perso"});
    state.setColor(QColor(0x33, 0x99, 0xff), QStringLiteral("Perso"));
    // Kept for two checks: the running app must come from this path, and the path must be gone
    // after deletion.
    const QString clone = QLRCloneBuilder::clonePathForAppLabel(QStringLiteral("Firefox"), QStringLiteral("Perso"));

    const int pid = launchAndWaitUntilOpen(state, QStringLiteral("Perso"));
    EXPECT_GT(pid, 0);
    const auto running = state.runningClone(QStringLiteral("Perso"));
    ASSERT_TRUE(running);
    EXPECT_EQ(running->bundlePath, clone);
    EXPECT_EQ(running->pid, pid) << "the browser keeps the launcher's pid and holds the lock";

    running->terminate();
    // The profile being let go and its app having ended are waited for separately, and both must
    // hold before the profile is deleted.
    ASSERT_TRUE(clonetest::eventually([&] { return !state.openProfiles().contains(QStringLiteral("Perso")); }, 20000));
    ASSERT_TRUE(clonetest::eventually([&] { return !state.runningClone(QStringLiteral("Perso")).has_value(); }, 20000));
    // Asked for before deletion, while the profile still exists, so the folder's disappearance can
    // be checked afterwards.
    const auto folder = state.profileDirectory(QStringLiteral("Perso"));
    ASSERT_TRUE(folder);
    EXPECT_EQ(state.deleteProfile(QStringLiteral("Perso")), std::nullopt);
    EXPECT_TRUE(state.profiles().isEmpty());
    EXPECT_FALSE(QFile::exists(clone));
    EXPECT_FALSE(QDir(*folder).exists());
    // The clone and the profile folder are both gone by now, yet the trash holds just one entry.
    EXPECT_EQ(trashed(sandbox).size(), 1);
    endEverythingIn(sandbox);
}

TEST(RealBrowserProfileApp, ChromiumProfileFromCreationToTrash)
{
    if (!BrowserBundles::chromiumInstalled())
        GTEST_SKIP() << "chromium is not installed";
    Sandbox sandbox;
    BrowserBundles::prepareEnvironment(sandbox);
    sandbox.setEnv("XDG_DATA_HOME", sandbox.home() + QStringLiteral("/.local/share"));
    ASSERT_TRUE(BrowserBundles::makeChromium(sandbox.applications(), QStringLiteral("Chromium"),
                                             BrowserBundles::chromiumTestSwitches()));
    AppState state;
    // The test selects no family itself, and the data directory below is taken from the selected
    // one, so this has to hold first.
    ASSERT_EQ(state.selectedFamily().id, QStringLiteral("chromium"));

    ASSERT_EQ(state.createProfile(QStringLiteral("Travail")), std::nullopt);
    const QString dataDir = state.selectedFamily().userDataDir(QStringLiteral("Travail"));
    EXPECT_TRUE(QDir(dataDir).exists());
    const QString clone = QLRCloneBuilder::clonePathForAppLabel(QStringLiteral("Chromium"), QStringLiteral("Travail"));

    launchAndWaitUntilOpen(state, QStringLiteral("Travail"));
    // Chromium's SingletonLock is a symbolic link whose target is a host name and pid, not a real
    // file. An exists() check follows the link and would answer false, so the link itself is
    // tested.
    ASSERT_TRUE(clonetest::eventually([&] { return QFileInfo(dataDir + QStringLiteral("/SingletonLock")).isSymLink(); }, 30000));

    state.runningClone(QStringLiteral("Travail"))->terminate();
    // The browser must have let go of the profile before it is deleted.
    ASSERT_TRUE(clonetest::eventually([&] { return !state.runningProfiles().contains(QStringLiteral("Travail")); }, 20000));
    EXPECT_EQ(state.deleteProfile(QStringLiteral("Travail")), std::nullopt);
    EXPECT_TRUE(state.profiles().isEmpty());
    EXPECT_FALSE(QFile::exists(clone));
    EXPECT_FALSE(QDir(dataDir).exists());
    // Checks for an entry carrying the profile's name rather than for a count, as the Firefox test
    // does.
    EXPECT_TRUE(trashed(sandbox).contains(QStringLiteral("Travail")));
    endEverythingIn(sandbox);
}

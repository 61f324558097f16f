// Shortcut launches of Debian's real browsers, wrapped as bundles.
#include "model/AppState.h"
#include "platform/ProcessList.h"
#include "platform/UserDefaults.h"
#include "support/BrowserBundles.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

namespace {

// Both limits are ceilings rather than delays: qWaitFor returns as soon as its condition holds, so
// a quick machine never waits this long.
constexpr int kStartMs = 90000; // a cold browser start on a busy machine
constexpr int kStopMs = 60000;

// Ends, by pid, whatever browser of the sandbox a failed test left running.
struct BrowserGuard {
    // An empty root would be a prefix of every path, so the destructor checks for it before it
    // matches any process.
    QString sandboxRoot;
    // Runs on every way out of a test, including the early return of a failed ASSERT, which would
    // skip clean-up written at the end of the body.
    ~BrowserGuard()
    {
        platform::ProcessScanner scanner;
        for (const platform::ProcessInfo& process : scanner.scan())
            if (!sandboxRoot.isEmpty() && process.bundlePath.startsWith(sandboxRoot))
                ::kill(process.pid, SIGKILL);
    }
};

} // namespace

TEST(RealBrowserLaunch, FirefoxShortcutIsSeenOpenWithItsOwnPidAndClearedWhenItStops)
{
    // The skip comes before anything is created, so a machine without the browser leaves no
    // sandbox behind.
    if (!BrowserBundles::firefoxInstalled())
        GTEST_SKIP() << "firefox-esr is not installed";
    Sandbox sandbox;
    BrowserBundles::prepareEnvironment(sandbox);
    // Declared after the sandbox and therefore destroyed before it: leftover browsers are killed
    // while the sandbox object still exists.
    BrowserGuard guard{sandbox.root()};
    const auto bundle = BrowserBundles::makeFirefox(sandbox.applications());
    ASSERT_TRUE(bundle);
    const QString profiles = sandbox.firefoxProfiles();
    QDir().mkpath(profiles + QStringLiteral("/Profiles/w.Work"));
    // With IsRelative=1 the path is taken from the folder that holds profiles.ini, so it names the
    // Profiles/w.Work directory created just above.
    Sandbox::writeFile(profiles + QStringLiteral("/profiles.ini"),
                       "[General]\nStartWithLastProfile=1\n\n[Profile0]\nName=Work\nIsRelative=1\nPath=Profiles/w.Work\n");

    // The bundle and profiles.ini must be in place by now, because the checks that follow read the
    // model at once, without waiting for a refresh.
    AppState state;
    ASSERT_EQ(state.selectedFamily().id, QStringLiteral("firefox"));
    ASSERT_EQ(state.selectedVersion(), QStringLiteral("Firefox"));
    ASSERT_EQ(state.profiles(), QStringList({QStringLiteral("Work")}));

    state.launchOfficialApp(QStringLiteral("Work"));
    // Firefox locks its profile a while after its launch is announced.
    ASSERT_TRUE(QTest::qWaitFor([&] { return state.openProfiles().contains(QStringLiteral("Work")); }, kStartMs))
        << "Firefox did not lock its profile";
    EXPECT_EQ(state.officialRunningProfiles(), QSet<QString>({QStringLiteral("Work")}));
    const int pid = state.openProfiles().value(QStringLiteral("Work"));
    const auto process = platform::describeProcess(pid);
    ASSERT_TRUE(process);
    EXPECT_EQ(process->executablePath, bundle->executable) << "the browser itself, running from the bundle";
    EXPECT_EQ(process->bundlePath, bundle->path);
    EXPECT_EQ(state.instanceOuverte(QStringLiteral("Work"))->pid, pid);

    state.stopOfficialApp(QStringLiteral("Work"));
    // Checked with no wait: stopOfficialApp itself has to forget the shortcut, even though the
    // browser may still be shutting down.
    EXPECT_TRUE(state.officialRunningProfiles().isEmpty());
    // Firefox takes a moment to shut down; its exit notification clears the rest.
    // Firefox lets go of its lock a moment before its main process is gone.
    ASSERT_TRUE(QTest::qWaitFor([&] { return state.openProfiles().isEmpty() && !platform::processIsAlive(pid); },
                                kStopMs));
    EXPECT_FALSE(state.instanceOuverte(QStringLiteral("Work")));
}

TEST(RealBrowserLaunch, ChromiumShortcutIsSeenOpenWithItsOwnPidAndClearedWhenItStops)
{
    if (!BrowserBundles::chromiumInstalled())
        GTEST_SKIP() << "chromium is not installed";
    Sandbox sandbox;
    BrowserBundles::prepareEnvironment(sandbox);
    BrowserGuard guard{sandbox.root()};
    const auto bundle = BrowserBundles::makeChromium(sandbox.applications(), QStringLiteral("Chromium"),
                                                     BrowserBundles::chromiumTestSwitches());
    ASSERT_TRUE(bundle);
    const QString folder = sandbox.applicationSupport() + QStringLiteral("/Corvelle/UserData/chromium/Perso");
    QDir().mkpath(folder);
    // Has to be stored before the model is built, since the selected family is checked straight
    // after construction.
    platform::UserDefaults::standard().setValue(QStringLiteral("lastFamily"), QStringLiteral("chromium"));

    AppState state;
    ASSERT_EQ(state.selectedFamily().id, QStringLiteral("chromium"));
    ASSERT_EQ(state.profiles(), QStringList({QStringLiteral("Perso")}));

    state.launchOfficialApp(QStringLiteral("Perso"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return state.openProfiles().contains(QStringLiteral("Perso")); }, kStartMs));
    EXPECT_EQ(state.officialRunningProfiles(), QSet<QString>({QStringLiteral("Perso")}));
    const int pid = state.openProfiles().value(QStringLiteral("Perso"));
    // The browser really runs on that folder, as that process.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(folder + QStringLiteral("/SingletonLock")).isSymLink(); }, kStartMs));
    // The lock is a symbolic link whose target is text, host name then pid, not a real file: for
    // pid 4321 it ends in "-4321". That is why the wait above tests isSymLink(), as exists()
    // follows the link and would report false.
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/SingletonLock")).symLinkTarget().endsWith(QStringLiteral("-%1").arg(pid)));
    const auto process = platform::describeProcess(pid);
    ASSERT_TRUE(process);
    EXPECT_EQ(process->bundlePath, bundle->path);
    // (Chromium rewrites its command line as one text.)
    EXPECT_TRUE(platform::processArguments(pid).join(QLatin1Char(' ')).contains(QStringLiteral("--user-data-dir=") + folder));

    state.stopOfficialApp(QStringLiteral("Perso"));
    EXPECT_TRUE(state.officialRunningProfiles().isEmpty());
    EXPECT_TRUE(state.openProfiles().isEmpty()) << "a userDataDir profile is open only through our own process";
    // The profile already counts as closed while the process may still be exiting, so its end is
    // awaited separately.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !platform::processIsAlive(pid); }, kStopMs));
}

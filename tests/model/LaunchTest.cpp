/*
 * Launches fake browser engines inside a sandbox and checks that AppState builds the right
 * arguments, follows the processes and stops what it started itself. A LaunchWorld comes first in
 * each test, because it prepares the environment, the bundles and the path of profiles.ini before
 * AppState is constructed. The engines write their starts to one shared log; recordedRuns turns it
 * into argument lists, and the world's destructor uses it to end engines still running. Starts and
 * exits reach AppState through the event loop, so the tests poll with qWaitFor before they
 * compare.
 */
#include "model/AppState.h"
#include "model/QLR.h"
#include "platform/UserDefaults.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

namespace {

QString fakeEngine()
{
    // CORVELLE_BINARY_DIR has to be a string literal supplied by the build, since QStringLiteral
    // works on literals alone.
    return QStringLiteral(CORVELLE_BINARY_DIR) + QStringLiteral("/tests/fake_engine");
}

const AppFamily& family(const char* id)
{
    // The id must be one that AppFamilies knows, as the result of the lookup is dereferenced
    // directly.
    return *AppFamilies::byId(QString::fromLatin1(id));
}

// The argument lists the fake engine recorded, one per start.
QList<QStringList> recordedRuns(const QString& log)
{
    // A record holds one argument per line and ends with "--": the lines "pid=41", "-no-remote",
    // "-P", "Unlisted", "--" give one run of three arguments.
    QList<QStringList> runs;
    QStringList current;
    for (const QString& line : QString::fromUtf8(Sandbox::readFile(log)).split(QLatin1Char('\n'))) {
        // These lines are the engine's notes about itself, not arguments, so they must not end up
        // in a run.
        if (line.startsWith(QLatin1String("pid=")) || line.startsWith(QLatin1String("handed-over-to=")))
            continue;
        // A run is added when its end mark is read. A record still being written is therefore left
        // out, which lets the tests poll the log while engines start.
        if (line == QLatin1String("--")) {
            runs.append(current);
            current.clear();
        } else if (!line.isEmpty()) {
            // Empty lines are skipped because the split yields an empty piece after the final
            // newline. An empty argument would vanish here as well.
            current.append(line);
        }
    }
    return runs;
}

// Ends the engines the log recorded that still run (checked by their command
// line, so that a reused pid is never signalled).
void endRecordedEngines(const QString& log)
{
    for (const QString& line : QString::fromUtf8(Sandbox::readFile(log)).split(QLatin1Char('\n'))) {
        if (!line.startsWith(QLatin1String("pid=")))
            continue;
        // mid(4) drops "pid=". Text that is no number gives 0, which the test below rejects:
        // kill(0, ...) would signal the whole process group, the test runner included.
        const int pid = line.mid(4).toInt();
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        // For a process that has ended, the file cannot be opened or reads as empty, so nothing is
        // signalled. An engine started from outside a bundle lacks this path and is left running
        // too.
        if (pid > 0 && cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains("/Contents/MacOS/"))
            ::kill(pid, SIGTERM);
    }
}

// A sandbox with Firefox and Brave installed as fake engines.
struct LaunchWorld {
    // Declared first and so destroyed last, after the other members.
    Sandbox sandbox;
    QString log;
    QString firefoxDir;
    QString ini;

    // A destructor's body runs before the members are destroyed, so the log is still there to be
    // read.
    ~LaunchWorld() { endRecordedEngines(log); }
    LaunchWorld()
    {
        log = sandbox.root() + QStringLiteral("/engine.log");
        // The engines learn from this variable where to record their starts, so it has to be set
        // before the first launch.
        sandbox.setEnv("FAKE_ENGINE_LOG", log);
        sandbox.addBundle(QStringLiteral("Firefox"), QStringLiteral("firefox"), QStringLiteral("1.0"), fakeEngine());
        sandbox.addBundle(QStringLiteral("Brave Browser"), QStringLiteral("brave"), QStringLiteral("1.0"), fakeEngine());
        firefoxDir = sandbox.firefoxProfiles();
        // Sets the path without writing anything. Tests that need listed Firefox profiles call
        // writeIni before they construct AppState.
        ini = firefoxDir + QStringLiteral("/profiles.ini");
    }
    void writeIni(const QByteArray& text) { Sandbox::writeFile(ini, text); }
    // Gives the place of an application-owned Firefox profile folder without creating it; the
    // tests make the folder where its existence matters.
    QString owned(const QString& name) const
    {
        return sandbox.home() + QStringLiteral("/Library/Corvelle/Profiles/") + name;
    }
};

QByteArray section(int index, const QString& name, const QString& path, bool relative)
{
    // Each arg() fills the lowest marker left, so a name or path must not contain text such as
    // "%4". With 0, "Listed", "Profiles/abc.work" and true the result is [Profile0], Name=Listed,
    // IsRelative=1, Path=Profiles/abc.work and a blank line that separates it from the next
    // section.
    return QStringLiteral("[Profile%1]\nName=%2\nIsRelative=%3\nPath=%4\n\n")
        .arg(index)
        .arg(name)
        .arg(relative ? 1 : 0)
        .arg(path)
        .toUtf8();
}

} // namespace

TEST(Launch, LaunchArgumentsQuoteOnlySingleQuotes)
{
    LaunchWorld world;
    const QString root = world.sandbox.applicationSupport() + QStringLiteral("/Corvelle/UserData/brave/");
    // "Odd" has an absolute path, so its quotes, blank and dollar sign come from the file and not
    // from the profile name.
    world.writeIni(section(0, QStringLiteral("Listed"), QStringLiteral("Profiles/abc.work"), true)
                   + section(1, QStringLiteral("Odd"), QStringLiteral("/data/It's $HOME \"here\""), false));
    AppState state;

    struct Case {
        const char* family;
        QString profile;
        QString expected;
    };
    // Inside single quotes the shell takes everything literally except the single quote itself.
    // That one is written by closing the string, escaping a quote and opening it again: It's
    // becomes It'\''s, while $, backticks, backslashes and double quotes stay as they are. The
    // last row is not listed in profiles.ini, so it is passed by name with -P instead of by
    // folder.
    const QList<Case> cases = {
        {"brave", QStringLiteral("It's here"), QStringLiteral("--user-data-dir='") + root + QStringLiteral("It'\\''s here'")},
        {"brave", QStringLiteral("Travail $x `y` \\z"), QStringLiteral("--user-data-dir='") + root + QStringLiteral("Travail $x `y` \\z'")},
        {"firefox", QStringLiteral("Listed"), QStringLiteral("-no-remote --profile '") + world.firefoxDir + QStringLiteral("/Profiles/abc.work'")},
        {"firefox", QStringLiteral("Odd"), QStringLiteral("-no-remote --profile '/data/It'\\''s $HOME \"here\"'")},
        {"firefox", QStringLiteral("l'été"), QStringLiteral("-no-remote -P 'l'\\''été'")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(state.launchArgs(c.profile, family(c.family)), c.expected) << c.profile.toStdString();

    // The quoted text survives the shell unchanged.
    QProcess shell;
    // printf repeats its format for each argument it gets, so a profile name split at its blank
    // would show up as an extra line.
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("printf '%s\\n' ") + cases.first().expected});
    ASSERT_TRUE(shell.waitForFinished());
    EXPECT_EQ(QString::fromUtf8(shell.readAllStandardOutput()), QStringLiteral("--user-data-dir=") + root + QStringLiteral("It's here\n"));
}

TEST(Launch, TheOwnedFolderIsUsedOnlyWhenProfilesIniPointsToIt)
{
    LaunchWorld world;
    for (const char* name : {"Mine", "Elsewhere"})
        QDir().mkpath(world.owned(QString::fromLatin1(name)));
    // "Mine" is listed through a path with "." and ".." in it; "Elsewhere"'s
    // owned folder exists but the list points away from it; "Ghost" is listed
    // at the owned place but nothing exists there.
    const QString mineListed = world.sandbox.home() + QStringLiteral("/Library/./Corvelle/Profiles/../Profiles//Mine");
    world.writeIni(section(0, QStringLiteral("Mine"), mineListed, false)
                   + section(1, QStringLiteral("Elsewhere"), QStringLiteral("Profiles/x.elsewhere"), true)
                   + section(2, QStringLiteral("Ghost"), world.owned(QStringLiteral("Ghost")), false));
    AppState state;
    const AppFamily& firefox = family("firefox");

    // The listed path is compared after cleaning: "/./", "Profiles/../Profiles" and "//" collapse
    // to the owned folder, and the answer is the plain spelling.
    EXPECT_EQ(state.ownedProfileDir(QStringLiteral("Mine"), firefox), world.owned(QStringLiteral("Mine")));
    EXPECT_EQ(state.launchArgs(QStringLiteral("Mine"), firefox),
              QStringLiteral("-no-remote --profile '") + world.owned(QStringLiteral("Mine")) + QLatin1Char('\''));
    EXPECT_FALSE(state.ownedProfileDir(QStringLiteral("Elsewhere"), firefox));
    EXPECT_EQ(state.launchArgs(QStringLiteral("Elsewhere"), firefox),
              QStringLiteral("-no-remote --profile '") + world.firefoxDir + QStringLiteral("/Profiles/x.elsewhere'"));
    // "Ghost" fails because its folder does not exist, "Unlisted" because no section names it.
    // Both conditions have to hold.
    EXPECT_FALSE(state.ownedProfileDir(QStringLiteral("Ghost"), firefox));
    EXPECT_FALSE(state.ownedProfileDir(QStringLiteral("Unlisted"), firefox));
    // The name "Mine" now has a Brave folder as well as an owned Firefox folder, and still no
    // owned folder is reported for Brave.
    QDir().mkpath(world.sandbox.applicationSupport() + QStringLiteral("/Corvelle/UserData/brave/Mine"));
    EXPECT_FALSE(state.ownedProfileDir(QStringLiteral("Mine"), family("brave")));

    // Firefox needs an entry in the list to give a folder. For Brave the path follows from the
    // name alone, even before the folder is created.
    EXPECT_EQ(state.profileDirectory(QStringLiteral("Elsewhere"), firefox), world.firefoxDir + QStringLiteral("/Profiles/x.elsewhere"));
    EXPECT_FALSE(state.profileDirectory(QStringLiteral("Unlisted"), firefox));
    EXPECT_EQ(state.profileDirectory(QStringLiteral("Not created yet"), family("brave")),
              world.sandbox.applicationSupport() + QStringLiteral("/Corvelle/UserData/brave/Not created yet"));
}

TEST(Launch, AShortcutStartsANewInstanceWithTheArgumentsOfItsEngine)
{
    LaunchWorld world;
    world.writeIni(section(0, QStringLiteral("Work"), QStringLiteral("Profiles/w.work"), true));
    QDir().mkpath(world.firefoxDir + QStringLiteral("/Profiles/w.work"));
    AppState state;
    // Asserted, not expected, because the launches below depend on these two selections.
    ASSERT_EQ(state.selectedFamily().id, QStringLiteral("firefox"));
    ASSERT_EQ(state.selectedVersion(), QStringLiteral("Firefox"));

    state.launchOfficialApp(QStringLiteral("Work"));
    state.launchOfficialApp(QStringLiteral("Unlisted")); // resolved by name
    // The tracked set, the detected processes and the log fill independently of each other, so the
    // wait covers all three before anything is compared.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return state.officialRunningProfiles().size() == 1 && state.openProfiles().size() == 1
            && recordedRuns(world.log).size() == 2;
    }, 10000));
    // Each launch overwrites this setting, so the second name remains although profiles.ini does
    // not list it.
    EXPECT_EQ(platform::UserDefaults::standard().string(QStringLiteral("lastProfile")), QStringLiteral("Unlisted"));
    // Two separate processes write these records and either may be first, hence contains() and not
    // a comparison by position.
    QList<QStringList> runs = recordedRuns(world.log);
    ASSERT_EQ(runs.size(), 2);
    EXPECT_TRUE(runs.contains(QStringList({QStringLiteral("-no-remote"), QStringLiteral("--profile"), world.firefoxDir + QStringLiteral("/Profiles/w.work")})));
    EXPECT_TRUE(runs.contains(QStringList({QStringLiteral("-no-remote"), QStringLiteral("-P"), QStringLiteral("Unlisted")})));
    // Only listed profiles are in the sets; the open one is held by the shortcut's own process.
    EXPECT_EQ(state.officialRunningProfiles(), QSet<QString>({QStringLiteral("Work")}));
    // value() gives 0 for a profile that is not open, so the pid is checked to be positive before
    // it is compared.
    const int workPid = state.openProfiles().value(QStringLiteral("Work"));
    EXPECT_GT(workPid, 0);
    EXPECT_TRUE(state.instanceOuverte(QStringLiteral("Work")));
    EXPECT_EQ(state.instanceOuverte(QStringLiteral("Work"))->pid, workPid);
    // Applications launched this way are kept out of runningProfiles.
    EXPECT_TRUE(state.runningProfiles().isEmpty());

    // The two sets empty at different moments: the official set during the call, the open profiles
    // only once the process has ended and the event loop has run.
    state.stopOfficialApp(QStringLiteral("Work"));
    EXPECT_TRUE(state.officialRunningProfiles().isEmpty()) << "dropped at once";
    ASSERT_TRUE(QTest::qWaitFor([&] { return state.openProfiles().isEmpty(); }, 10000))
        << "cleared by the termination notification";
    EXPECT_FALSE(state.instanceOuverte(QStringLiteral("Work")));

    endRecordedEngines(world.log); // the -P instance

    // A userDataDir family gets one --user-data-dir= argument.
    state.selectFamily(family("brave"));
    ASSERT_EQ(state.selectedVersion(), QStringLiteral("Brave Browser"));
    state.launchOfficialApp(QStringLiteral("Perso 1"));
    // The log keeps the two earlier runs, so the Brave start is the third and last one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return recordedRuns(world.log).size() == 3; }, 10000));
    runs = recordedRuns(world.log);
    // The blank in "Perso 1" stays inside one argument, and no shell quotes appear here, unlike in
    // the text from launchArgs.
    EXPECT_EQ(runs.last(), QStringList({QStringLiteral("--user-data-dir=") + world.sandbox.applicationSupport()
                                        + QStringLiteral("/Corvelle/UserData/brave/Perso 1")}));
}

TEST(Launch, OfficialAppBookkeeping)
{
    LaunchWorld world;
    // A folder whose lock file cannot be made (it is a folder): every engine
    // started on it keeps running, as with a browser that has no profile lock.
    const QString folder = world.sandbox.applicationSupport() + QStringLiteral("/Corvelle/UserData/brave/Perso");
    QDir().mkpath(folder + QStringLiteral("/.parentlock"));
    // AppState picks its family at construction, so the setting has to be there first; otherwise
    // it would open on Firefox.
    platform::UserDefaults::standard().setValue(QStringLiteral("lastFamily"), QStringLiteral("brave"));
    AppState state;
    ASSERT_EQ(state.profiles(), QStringList({QStringLiteral("Perso")}));

    // Two launches of the same profile: the newer application replaces the older.
    state.launchOfficialApp(QStringLiteral("Perso"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return state.openProfiles().contains(QStringLiteral("Perso")); }, 10000));
    const int older = state.openProfiles().value(QStringLiteral("Perso"));
    state.launchOfficialApp(QStringLiteral("Perso"));
    // A missing entry reads as 0 and would also differ from the older pid. The check below that
    // the newer pid is above 0 rules that out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return state.openProfiles().value(QStringLiteral("Perso")) != older; }, 10000));
    const int newer = state.openProfiles().value(QStringLiteral("Perso"));
    EXPECT_GT(newer, 0);
    EXPECT_EQ(state.officialRunningProfiles(), QSet<QString>({QStringLiteral("Perso")}));

    // Stop ends the one it tracks; the older instance, untracked, is not detected.
    state.stopOfficialApp(QStringLiteral("Perso"));
    EXPECT_TRUE(state.officialRunningProfiles().isEmpty());
    EXPECT_TRUE(state.openProfiles().isEmpty());
    // Signal 0 delivers nothing and just tells whether the process exists, so a failing call means
    // that the newer engine is gone.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ::kill(newer, 0) != 0; }, 10000));
    EXPECT_EQ(::kill(older, 0), 0) << "the older instance was not asked to quit";

    // Stopping a profile nobody started here changes nothing but refreshes.
    state.stopOfficialApp(QStringLiteral("Perso"));
    EXPECT_TRUE(state.officialRunningProfiles().isEmpty());
}

TEST(Launch, StopLeavesAProfileOpenedOutsideAlone)
{
    LaunchWorld world;
    const QString folder = world.firefoxDir + QStringLiteral("/Profiles/u.user");
    QDir().mkpath(folder);
    world.writeIni(section(0, QStringLiteral("User"), QStringLiteral("Profiles/u.user"), true));
    QProcess browser;
    // This engine is started by the test and not from a bundle, so endRecordedEngines does not
    // match it and the test ends it itself.
    browser.start(fakeEngine(), {QStringLiteral("--profile"), folder});
    ASSERT_TRUE(browser.waitForStarted());
    AppState state;
    // AppState did not start this process, so the wait asks for a new scan on each round.
    ASSERT_TRUE(QTest::qWaitFor([&] { state.refreshRunning(); return !state.openProfiles().isEmpty(); }, 5000));

    state.stopOfficialApp(QStringLiteral("User"));
    // Leaves time for a wrongly sent signal to take effect; without the pause the check could pass
    // before the browser had ended.
    QTest::qWait(200);
    EXPECT_EQ(browser.state(), QProcess::Running);
    EXPECT_EQ(state.openProfiles().value(QStringLiteral("User")), int(browser.processId()));
    EXPECT_TRUE(state.officialRunningProfiles().isEmpty());
    browser.terminate();
    browser.waitForFinished();
}

TEST(Launch, MissingOrBrokenApplicationsAreIgnored)
{
    LaunchWorld world;
    world.writeIni(section(0, QStringLiteral("Work"), QStringLiteral("Profiles/w.work"), true));
    AppState state;
    ASSERT_EQ(state.selectedVersion(), QStringLiteral("Firefox"));
    EXPECT_EQ(state.executablePath(QStringLiteral("Firefox")),
              world.sandbox.applications() + QStringLiteral("/Firefox.app/Contents/MacOS/firefox"));
    EXPECT_FALSE(state.executablePath(QStringLiteral("Nightly")));

    // The bundle loses its executable, then its Info.plist turns to garbage.
    const QString bundle = world.sandbox.applications() + QStringLiteral("/Firefox.app");
    QFile::remove(bundle + QStringLiteral("/Contents/MacOS/firefox"));
    EXPECT_FALSE(state.executablePath(QStringLiteral("Firefox")));
    // Three launches follow, each with less to work with: no executable, then an Info.plist cut
    // off inside a key, then no bundle at all.
    state.launchOfficialApp(QStringLiteral("Work"));
    Sandbox::writeFile(bundle + QStringLiteral("/Contents/Info.plist"), "<plist><dict><key>CFBundleExecutable");
    state.launchOfficialApp(QStringLiteral("Work"));
    QDir(bundle).removeRecursively();
    state.launchOfficialApp(QStringLiteral("Work"));
    state.openProfileManager();
    // There is no event to wait for when nothing should happen, so a fixed pause gives a stray
    // engine time to record itself.
    QTest::qWait(300);
    EXPECT_TRUE(state.officialRunningProfiles().isEmpty());
    EXPECT_TRUE(recordedRuns(world.log).isEmpty());
}

TEST(Launch, TheProfileManagerOpensThroughTheOpenTool)
{
    LaunchWorld world;
    world.writeIni(section(0, QStringLiteral("Work"), QStringLiteral("Profiles/w.work"), true));
    AppState state;
    state.openProfileManager();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !recordedRuns(world.log).isEmpty(); }, 10000));
    // The manager is opened without any profile argument, although "Work" is listed.
    EXPECT_EQ(recordedRuns(world.log).first(), QStringList({QStringLiteral("--profilemanager")}));

    // Only for Gecko families.
    state.selectFamily(family("brave"));
    state.openProfileManager();
    QTest::qWait(300);
    // The count stays at the one start made for Firefox, so the Brave request launched nothing.
    EXPECT_EQ(recordedRuns(world.log).size(), 1);
}

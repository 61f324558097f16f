#include "clones/QLRCloneBuilder.h"
#include "model/AppState.h"
#include "model/QLR.h"
#include "platform/FileLock.h"
#include "platform/SerialQueue.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

QString fakeEngine()
{
    return QStringLiteral(CORVELLE_BINARY_DIR) + QStringLiteral("/tests/fake_engine");
}

// The fake engine's log, one entry per start: its arguments.
QStringList engineStarts(const QString& log)
{
    return QString::fromUtf8(Sandbox::readFile(log)).split(QStringLiteral("--\n"), Qt::SkipEmptyParts);
}

// The start that carried `link`, if any.
QString startWith(const QString& log, const QString& link)
{
    for (const QString& start : engineStarts(log))
        if (start.split(QLatin1Char('\n')).contains(link))
            return start;
    return QString();
}

} // namespace

// The whole road with real processes: profile apps built by the program and
// started through the open tool, a shortcut of the official application, the
// workspace's view of running processes, and delivery to the running engine.
TEST(LinkRoutingWithProcesses, OnlyProfileAppsCountAndTheLinkReachesTheirEngine)
{
    Sandbox sandbox;
    // The fake engine shows no window: on a display, a hand-over to it would
    // wait for the first window of a browser still starting.
    sandbox.unsetEnv("DISPLAY");
    sandbox.addBundle(QStringLiteral("Firefox"), QStringLiteral("firefox"), QStringLiteral("1.0"), fakeEngine());
    const QString log = sandbox.root() + QStringLiteral("/engine.log");
    sandbox.setEnv("FAKE_ENGINE_LOG", log);
    const QString firefoxDir = sandbox.firefoxProfiles();
    Sandbox::writeProfilesIni(firefoxDir + QStringLiteral("/profiles.ini"), {"Home", "Work"});
    platform::Workspace::shared().setScanInterval(100);

    AppState state;
    state.cloneQueue().waitUntilIdle(); // the start-up prepares both profile apps
    QCoreApplication::processEvents();
    const QString homeApp = QLRCloneBuilder::clonePathForAppLabel(QStringLiteral("Firefox"), QStringLiteral("Home"));
    const QString workApp = QLRCloneBuilder::clonePathForAppLabel(QStringLiteral("Firefox"), QStringLiteral("Work"));
    ASSERT_TRUE(QFileInfo::exists(homeApp) && QFileInfo::exists(workApp));

    // Work runs as a profile app, Home only as a shortcut of the official application.
    QLR::launchCloneApp(workApp);
    state.launchOfficialApp(QStringLiteral("Home"));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return state.runningProfiles() == QSet<QString>{QStringLiteral("Work")}
            && state.officialRunningProfiles() == QSet<QString>{QStringLiteral("Home")};
    }, 10000));

    const QString first = QStringLiteral("http://127.0.0.1:9/first");
    state.route(QUrl(first));
    EXPECT_TRUE(state.urlPickerProfiles().isEmpty()) << "the shortcut does not count as open";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !startWith(log, first).isEmpty(); }, 10000));
    EXPECT_TRUE(startWith(log, first).contains(QStringLiteral(".Work\n"))) << startWith(log, first).toStdString();
    EXPECT_FALSE(startWith(log, first).contains(QStringLiteral(".Home\n")));

    // With both profile apps running the link waits for the choice, then goes where chosen.
    state.stopOfficialApp(QStringLiteral("Home"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return state.officialRunningProfiles().isEmpty(); }, 10000));
    QLR::launchCloneApp(homeApp);
    ASSERT_TRUE(QTest::qWaitFor([&] { return state.runningProfiles().size() == 2; }, 10000));
    const QString second = QStringLiteral("http://127.0.0.1:9/second");
    state.route(QUrl(second));
    EXPECT_EQ(state.urlPickerProfiles(), (QStringList{"Home", "Work"}));
    EXPECT_TRUE(startWith(log, second).isEmpty());
    state.chooseURLProfile(QStringLiteral("Home"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !startWith(log, second).isEmpty(); }, 10000));
    const QString delivered = startWith(log, second);
    EXPECT_TRUE(delivered.contains(QStringLiteral(".Home\n"))) << delivered.toStdString();
    EXPECT_FALSE(delivered.contains(QStringLiteral(".Work\n"))) << delivered.toStdString();

    for (const char* name : {"Home", "Work"})
        if (const auto app = state.runningClone(QString::fromLatin1(name)))
            app->terminate();
    QTest::qWaitFor([&] { return state.runningProfiles().isEmpty(); }, 10000);
    platform::Workspace::shared().setScanInterval(1000);
}

// A link for a running profile app reaches the instance of exactly its
// profile, with the arguments the program gives that profile, and the main
// thread stays free meanwhile. The instance here was started by a link (so
// the link sits after its folder), rewrote its command line as one text, as
// Chromium does, and its folder's name holds " --": nothing of that command
// line may end up in the hand-over.
TEST(LinkRoutingWithProcesses, AHandOverUsesTheProfilesOwnArgumentsOffTheMainThread)
{
    Sandbox sandbox;
    sandbox.unsetEnv("DISPLAY"); // the fake engine shows no window (see above)
    const QString log = sandbox.root() + QStringLiteral("/engine.log");
    sandbox.setEnv("FAKE_ENGINE_LOG", log);
    sandbox.setEnv("FAKE_ENGINE_RETITLE", QStringLiteral("1"));
    const QString sessions = sandbox.root() + QStringLiteral("/sessions.log");
    sandbox.setEnv("FAKE_ENGINE_SESSIONS", sessions);
    // Chromium as the tests wrap it: a launcher script in front of the engine.
    // Here the script can also hold a hand-over back until a gate file
    // appears, and gives up after a few seconds.
    const QString gate = sandbox.root() + QStringLiteral("/gate");
    const QString bundle = sandbox.addBundle(QStringLiteral("Chromium"), QStringLiteral("chromium-launcher"));
    QFile::copy(fakeEngine(), bundle + QStringLiteral("/Contents/MacOS/engine"));
    Sandbox::writeFile(bundle + QStringLiteral("/Contents/MacOS/chromium-launcher"),
                       "#!/bin/sh\n"
                       "if [ -n \"$LINK_GATE\" ]; then\n"
                       "  i=0; while [ ! -e \"$LINK_GATE\" ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i+1)); done\n"
                       "  [ -e \"$LINK_GATE\" ] || echo gave-up >> \"$FAKE_ENGINE_LOG\"\n"
                       "fi\n"
                       "exec \"$(dirname \"$0\")/engine\" \"$@\"\n");
    const QString name = QStringLiteral("x --remote-debugging-port=9222");
    const AppFamily chromium = *AppFamilies::byId(QStringLiteral("chromium"));
    const QString folder = chromium.userDataDir(name);
    ASSERT_FALSE(folder.isEmpty());
    QDir().mkpath(folder);
    platform::UserDefaults::standard().setValue(QStringLiteral("lastFamily"), QStringLiteral("chromium"));
    platform::Workspace::shared().setScanInterval(100);

    AppState state;
    state.cloneQueue().waitUntilIdle();
    QCoreApplication::processEvents();
    ASSERT_EQ(state.selectedFamily().id, QStringLiteral("chromium"));
    ASSERT_EQ(state.profiles(), QStringList{name});
    const QString app = QLRCloneBuilder::clonePathForAppLabel(chromium.label, name);
    ASSERT_TRUE(QFileInfo::exists(app));

    // The first link starts the profile app, as the default browser's first link does.
    const QString first = QStringLiteral("http://127.0.0.1:9/first");
    state.route(QUrl(first));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return state.runningProfiles() == QSet<QString>{name} && platform::writeLockHolder(folder + QStringLiteral("/.parentlock")) > 0;
    }, 20000));
    const int instance = platform::writeLockHolder(folder + QStringLiteral("/.parentlock"));
    ASSERT_FALSE(startWith(log, first).isEmpty());

    // The second is handed over. Only a free main thread opens the gate.
    sandbox.setEnv("LINK_GATE", gate);
    QTimer::singleShot(0, [&] { Sandbox::writeFile(gate, "open"); });
    const QString second = QStringLiteral("http://127.0.0.1:9/second");
    state.route(QUrl(second));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return Sandbox::readFile(log).contains("handed-over-to=") || Sandbox::readFile(log).contains("gave-up");
    }, 20000));
    const QString engineLog = QString::fromUtf8(Sandbox::readFile(log));
    EXPECT_FALSE(engineLog.contains(QStringLiteral("gave-up"))) << "the main thread waited for the hand-over";
    EXPECT_EQ(startWith(log, second).trimmed().split(QLatin1Char('\n')).mid(1),
              (QStringList{QStringLiteral("--user-data-dir=") + folder, second}))
        << startWith(log, second).toStdString();
    EXPECT_TRUE(engineLog.contains(QStringLiteral("handed-over-to=%1\n").arg(instance))) << engineLog.toStdString();
    EXPECT_EQ(QString::fromUtf8(Sandbox::readFile(sessions)), QStringLiteral("session=%1\n").arg(::getsid(0)))
        << "the engine that hands the link over stays in the program's session";
    EXPECT_EQ(Sandbox::readFile(log).count("pid="), 2) << "the engine ran once for each link";

    if (const auto running = state.runningClone(name))
        running->terminate();
    QTest::qWaitFor([&] { return state.runningProfiles().isEmpty(); }, 10000);
    platform::Workspace::shared().setScanInterval(1000);
}

// A link is never acknowledged and then dropped: when the profile app cannot
// be built (a name over the file-name limit, a profile-app folder that cannot
// be written), the profile opens as a shortcut of the official application
// and that start carries the link.
TEST(LinkRoutingWithProcesses, AProfileAppThatCannotBeBuiltStillDeliversTheLink)
{
    struct Case {
        const char* what;
        QString profile;
        bool blockedFolder;
    };
    const Case cases[] = {
        {"a name over the file-name limit", QString(100, QChar(0x6F22)), false},
        // A file where the profile-app folder belongs: no build can write there, even as root.
        {"a profile-app folder that cannot be made", QStringLiteral("Home"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sandbox sandbox;
        sandbox.addBundle(QStringLiteral("Firefox"), QStringLiteral("firefox"), QStringLiteral("1.0"), fakeEngine());
        const QString log = sandbox.root() + QStringLiteral("/engine.log");
        sandbox.setEnv("FAKE_ENGINE_LOG", log);
        const QStringList folders =
            Sandbox::writeProfilesIni(sandbox.firefoxProfiles() + QStringLiteral("/profiles.ini"), {c.profile});
        if (c.blockedFolder) {
            QDir(QLRCloneBuilder::clonesDirectory()).removeRecursively();
            Sandbox::writeFile(QLRCloneBuilder::clonesDirectory(), "not a folder");
        }
        AppState state;
        state.cloneQueue().waitUntilIdle();
        QCoreApplication::processEvents();
        const QString app = QLRCloneBuilder::clonePathForAppLabel(QStringLiteral("Firefox"), c.profile);
        ASSERT_FALSE(QFileInfo::exists(app));

        const QString link = QStringLiteral("http://127.0.0.1:9/kept");
        state.route(QUrl(link));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !startWith(log, link).isEmpty(); }, 20000)) << engineStarts(log).join("|").toStdString();
        const QStringList arguments = startWith(log, link).trimmed().split(QLatin1Char('\n'));
        EXPECT_EQ(arguments.mid(1), (QStringList{"-no-remote", "--profile", folders.first(), link}));

        QTest::qWaitFor([&] { return state.officialRunningProfiles().contains(c.profile); }, 5000);
        state.stopOfficialApp(c.profile);
    }
}

/*
 * Runs the built open tool as a child process and checks its exit code, its error text and what
 * became of the application it was asked to open. The tests with a fake engine install it as a
 * bundle in a sandbox; the engine logs its pid, arguments and hand-overs, and readLog turns that
 * log into runs to compare with the request. The two tests with real browsers use a private
 * display and take a request arriving at a local web server as proof that the link was delivered.
 * Started applications outlive the tool, so tests wait for a log entry, lock or socket before
 * relying on one, and destructors end what is left running.
 */
#include "platform/FileLock.h"
#include "platform/ProcessList.h"
#include "support/BrowserBundles.h"
#include "support/PrivateDisplay.h"
#include "support/Sandbox.h"
#include "support/SessionBus.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {

QString fakeEngine()
{
    return QStringLiteral(CORVELLE_BINARY_DIR) + QStringLiteral("/tests/fake_engine");
}

struct ToolRun {
    // Stays -1 when the tool did not start, did not finish in time or crashed, so it cannot be
    // mistaken for the 0 or 1 the tests expect.
    int exitCode = -1;
    QString error;
};

// No environment is set on the process, so the tool inherits the test's own; variables a test
// needs must be set before this call.
ToolRun runOpen(const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStringLiteral(CORVELLE_BINARY_DIR) + QStringLiteral("/bin/open"), arguments);
    if (!tool.waitForFinished(30000))
        return {};
    // After a crash exitCode() has no meaning, hence the check of the exit status first. Trimming
    // drops the newline that ends the message.
    return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
            QString::fromUtf8(tool.readAllStandardError()).trimmed()};
}

struct EngineRun {
    int pid = 0;
    QStringList arguments;
};

// What the fake engine wrote: one entry per start, and the hand-overs.
struct EngineLog {
    QList<EngineRun> runs;
    QList<int> handedOverTo;
};

// A "pid=" line opens a run, plain lines after it are its arguments and "--" closes it: "pid=41",
// "-x", "--" gives one run with pid 41 and arguments {"-x"}. A run is added only at its "--", so a
// start still being written is not counted. Arguments chosen for tests must not be empty or look
// like one of the markers, as they would not come back as arguments.
EngineLog readLog(const QString& path)
{
    EngineLog log;
    EngineRun current;
    for (const QString& line : QString::fromUtf8(Sandbox::readFile(path)).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1String("pid=")))
            current = EngineRun{line.mid(4).toInt(), {}};
        else if (line.startsWith(QLatin1String("handed-over-to=")))
            log.handedOverTo.append(line.mid(15).toInt());
        else if (line == QLatin1String("--"))
            log.runs.append(current);
        else
            current.arguments.append(line);
    }
    return log;
}

bool alive(int pid)
{
    return platform::processIsAlive(pid);
}

// The sandbox is the first member and so is destroyed last: the destructor's body can still read
// the log inside it to find the engines to end.
struct ToolWorld {
    Sandbox sandbox;
    QString log;
    QString bundle;
    ToolWorld()
    {
        log = sandbox.root() + QStringLiteral("/engine.log");
        // The tool, not the test, starts the engine, so the log's path travels through the
        // environment. It has to be set before the first runOpen.
        sandbox.setEnv("FAKE_ENGINE_LOG", log);
        bundle = sandbox.addBundle(QStringLiteral("Engine"), QStringLiteral("engine"), QStringLiteral("1.0"), fakeEngine());
    }
    ~ToolWorld()
    {
        // A logged pid may since belong to another program. Only a process whose first argument
        // still lies under this sandbox's root is signalled; one without readable arguments yields
        // an empty string and is left alone.
        for (const EngineRun& run : readLog(log).runs)
            if (alive(run.pid) && platform::processArguments(run.pid).value(0).startsWith(sandbox.root()))
                ::kill(run.pid, SIGTERM);
    }
    // Reads the whole log again at each poll and accepts more runs than asked for, so a test that
    // needs an exact number must compare the size itself.
    bool waitForRuns(int count) const
    {
        return QTest::qWaitFor([&] { return readLog(log).runs.size() >= count; }, 10000);
    }
};

// python3's http.server on a free local port; its request log proves delivery.
class LocalWebServer {
public:
    LocalWebServer()
    {
        // With "-u" python does not buffer its output, so the line naming the port comes through
        // the pipe at once. Port 0 lets the system pick a free one.
        m_server.start(QStringLiteral("python3"), {QStringLiteral("-u"), QStringLiteral("-m"), QStringLiteral("http.server"),
                                                   QStringLiteral("0"), QStringLiteral("--bind"), QStringLiteral("127.0.0.1")});
        m_server.waitForStarted();
        // Also stops waiting when the server has ended, for instance because its port could not be
        // bound. The port then stays 0, which is why callers assert that port() is above 0.
        QTest::qWaitFor([&] { return m_server.canReadLine() || m_server.state() != QProcess::Running; }, 10000);
        // "Serving HTTP on 127.0.0.1 port 43567 (http://127.0.0.1:43567/) ..."
        const QString line = QString::fromUtf8(m_server.readLine());
        const int at = line.indexOf(QLatin1String(" port "));
        if (at >= 0)
            m_port = line.mid(at + 6).section(QLatin1Char(' '), 0, 0).toInt();
    }
    ~LocalWebServer()
    {
        m_server.kill();
        m_server.waitForFinished(5000);
    }
    QString url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_port).arg(path); }
    // The server logs requests on its standard error, and reading takes the text away, so it is
    // gathered in m_log for later calls. The space after the path keeps "to" from matching a
    // request for "to-chromium". A request answered with "not found" is logged too, so the path
    // needs no file behind it.
    bool requested(const QString& path)
    {
        m_log += QString::fromUtf8(m_server.readAllStandardError());
        return m_log.contains(QStringLiteral("\"GET /") + path + QLatin1Char(' '));
    }
    int port() const { return m_port; }

private:
    QProcess m_server;
    QString m_log;
    int m_port = 0;
};

// The applications running from a bundle (helpers excluded).
QList<int> instancesOf(const QString& bundle)
{
    QList<int> pids;
    platform::ProcessScanner scanner;
    for (const platform::ProcessInfo& process : scanner.scan())
        if (process.bundlePath == bundle)
            pids.append(process.pid);
    return pids;
}

// Ends a sandbox's browsers by pid, whatever the test's outcome.
struct EndInstances {
    QString bundle;
    // Declare it after the sandbox and the display, so that it runs before they are destroyed. The
    // browsers get 20 seconds to end by themselves; the second scan then finds only those still
    // there, rather than reusing pids that may be gone.
    ~EndInstances()
    {
        for (int pid : instancesOf(bundle))
            ::kill(pid, SIGTERM);
        QTest::qWaitFor([&] { return instancesOf(bundle).isEmpty(); }, 20000);
        for (int pid : instancesOf(bundle))
            ::kill(pid, SIGKILL);
    }
};

} // namespace

TEST(OpenTool, OpensANewInstanceWithArgumentsThatOutlivesTheTool)
{
    ToolWorld world;
    EXPECT_EQ(runOpen({QStringLiteral("-n"), QStringLiteral("-a"), QStringLiteral("Engine"), QStringLiteral("--args"),
                       QStringLiteral("--profilemanager"), QStringLiteral("two words"), QStringLiteral("-x")}).exitCode, 0);
    EXPECT_EQ(runOpen({QStringLiteral("-n"), QStringLiteral("-a"), world.bundle}).exitCode, 0);
    ASSERT_TRUE(world.waitForRuns(2));
    const EngineLog log = readLog(world.log);
    // "two words" must arrive as one argument, which it would not if the tool joined the arguments
    // and split them again. "--args" itself is not passed on.
    EXPECT_EQ(log.runs[0].arguments, QStringList({QStringLiteral("--profilemanager"), QStringLiteral("two words"), QStringLiteral("-x")}));
    EXPECT_EQ(log.runs[1].arguments, QStringList());
    for (const EngineRun& run : log.runs) {
        EXPECT_TRUE(alive(run.pid));
        // A process whose session id is its own pid leads a session of its own, apart from the
        // tool's.
        EXPECT_EQ(::getsid(run.pid), run.pid);
    }
}

TEST(OpenTool, FailsLikeTheRealToolWhenItCannotOpen)
{
    ToolWorld world;
    // A bundle folder with nothing in it: it can be found by name but has nothing to launch, which
    // must give a different message from a missing application.
    QDir().mkpath(world.sandbox.applications() + QStringLiteral("/Hollow.app/Contents"));
    struct Case {
        QStringList arguments;
        QString message;
    };
    const QList<Case> cases = {
        {{QStringLiteral("-a"), QStringLiteral("Missing")}, QStringLiteral("Unable to find application named 'Missing'")},
        {{QStringLiteral("-n"), QStringLiteral("-a"), world.sandbox.root() + QStringLiteral("/Nowhere.app")},
         QStringLiteral("Unable to find application named '") + world.sandbox.root() + QStringLiteral("/Nowhere.app'")},
        {{QStringLiteral("-n"), QStringLiteral("-a"), QStringLiteral("Hollow")}, QStringLiteral("Unable to launch application Hollow")},
        {{QStringLiteral("-a"), QStringLiteral("Engine"), QStringLiteral("/no/such/file")}, QStringLiteral("The file /no/such/file does not exist.")},
        {{}, QStringLiteral("Usage: open")},
        {{QStringLiteral("-a")}, QStringLiteral("Usage: open")},
        {{QStringLiteral("-z"), QStringLiteral("-a"), QStringLiteral("Engine")}, QStringLiteral("open: unrecognized option '-z'")},
    };
    for (const Case& c : cases) {
        const ToolRun run = runOpen(c.arguments);
        EXPECT_EQ(run.exitCode, 1) << c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(run.error.startsWith(c.message)) << run.error.toStdString();
    }
    // Covers the cases that name the working Engine as well: a missing file or an unknown option
    // must be noticed before anything is started.
    EXPECT_TRUE(readLog(world.log).runs.isEmpty());
}

// A link for a running application goes through the application's own
// executable: for a profile app, its launcher, which adds the profile's own
// arguments. What the running instance's command line holds plays no part: a
// folder name with " --" in it, a link glued to the folder by an engine that
// rewrote its command line as one text, or options another program started
// it with.
TEST(OpenTool, ALinkGoesToTheRunningInstanceWithTheApplicationsOwnArguments)
{
    struct Engine {
        const char* name;
        QString launcherArguments; // shell text, %1 the quoted profile folder
        QStringList ownArguments;  // the same as a list, %1 the folder
        bool retitled;             // the instance rewrites its command line as one text
        bool startedByALink;
    };
    const QList<Engine> engines = {
        {"gecko", QStringLiteral("-no-remote --profile %1"),
         {QStringLiteral("-no-remote"), QStringLiteral("--profile"), QStringLiteral("%1")}, false, false},
        {"chromium, retitled, started by a link", QStringLiteral("--user-data-dir=%1"),
         {QStringLiteral("--user-data-dir=%1")}, true, true},
    };
    const QString first = QStringLiteral("http://127.0.0.1:9/first");
    // "?" and "&" mean something to a shell, so the link arrives whole only if it stays quoted on
    // its way through the launcher script.
    const QString link = QStringLiteral("http://127.0.0.1:9/page?q=1&r=2");
    for (const Engine& engine : engines) {
        ToolWorld world;
        world.sandbox.setEnv("FAKE_ENGINE_RETITLE", QLatin1String(engine.retitled ? "1" : "0"));
        const QString profile = world.sandbox.root() + QStringLiteral("/It's x --remote-debugging-port=9222");
        QDir().mkpath(profile);
        // A profile app: a launcher script as its executable, beside its engine.
        const QString bundle = world.sandbox.addBundle(QStringLiteral("Profile"), QStringLiteral("launch"));
        const QString macos = bundle + QStringLiteral("/Contents/MacOS/");
        QFile::copy(fakeEngine(), macos + QStringLiteral("engine"));
        QString quotedFolder = profile;
        // An apostrophe cannot stand inside single quotes in a shell. Each one closes the quoted
        // text, adds an escaped apostrophe and opens it again, so It's becomes 'It'\''s' once the
        // outer quotes are added.
        quotedFolder.replace(QLatin1String("'"), QLatin1String("'\\''"));
        // The inner arg() puts the quoted folder into the engine's options, the outer one puts
        // those into the script. exec replaces the shell, so the engine keeps the launcher's pid,
        // and "$@" places the tool's arguments after the profile's own.
        Sandbox::writeFile(macos + QStringLiteral("launch"),
                           QStringLiteral("#!/bin/sh\nexec \"$(dirname \"$0\")/engine\" %1 \"$@\"\n")
                               .arg(engine.launcherArguments.arg(QLatin1Char('\'') + quotedFolder + QLatin1Char('\'')))
                               .toUtf8());
        QStringList expected;
        for (const QString& argument : engine.ownArguments)
            expected.append(QString(argument).replace(QLatin1String("%1"), profile));
        expected.append(link);

        // Either way the running instance has something extra on its command line, the first link
        // or the debugging option. Neither is in the expected list, so copying that command line
        // would fail the test.
        const QStringList start = engine.startedByALink
            ? QStringList{QStringLiteral("-a"), QStringLiteral("Profile"), first}
            : QStringList{QStringLiteral("-n"), QStringLiteral("-a"), QStringLiteral("Profile"), QStringLiteral("--args"),
                          QStringLiteral("--remote-debugging-port=9222")};
        ASSERT_EQ(runOpen(start).exitCode, 0) << engine.name;
        ASSERT_TRUE(world.waitForRuns(1));
        const int running = readLog(world.log).runs[0].pid;
        // A log entry shows only that the engine started; the link is sent once its lock file is
        // in the profile as well.
        ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(profile + QStringLiteral("/.parentlock")); }, 5000));

        EXPECT_EQ(runOpen({QStringLiteral("-a"), QStringLiteral("Profile"), link}).exitCode, 0) << engine.name;
        // Read without waiting on purpose: the second run and its hand-over must already be logged
        // when the tool returns.
        const EngineLog log = readLog(world.log);
        ASSERT_EQ(log.runs.size(), 2) << engine.name;
        EXPECT_EQ(log.runs[1].arguments, expected) << engine.name;
        EXPECT_EQ(log.handedOverTo, QList<int>({running})) << "the tool returns once the link is passed on";
        EXPECT_FALSE(alive(log.runs[1].pid));

        // Without a link, a running application is only brought forward.
        EXPECT_EQ(runOpen({QStringLiteral("-a"), QStringLiteral("Profile")}).exitCode, 0);
        // A start that should not happen cannot be waited for, so this gives an unwanted engine
        // time to reach the log before the count is checked.
        QTest::qWait(200);
        EXPECT_EQ(readLog(world.log).runs.size(), 2) << engine.name;
    }
}

TEST(OpenTool, ALinkStartsTheApplicationWhenItDoesNotRun)
{
    ToolWorld world;
    const QString link = QStringLiteral("https://example.test/");
    ASSERT_EQ(runOpen({QStringLiteral("-a"), QStringLiteral("Engine"), link}).exitCode, 0);
    ASSERT_TRUE(world.waitForRuns(1));
    const EngineRun run = readLog(world.log).runs[0];
    EXPECT_EQ(run.arguments, QStringList({link}));
    // With no instance to hand the link to, the started process has to stay as the application
    // itself.
    EXPECT_TRUE(alive(run.pid));
}

// The hand-over with the real engines, which need a display for it: Chromium
// through its profile's singleton socket, Firefox over the session bus.
TEST(OpenTool, ALinkReachesARunningRealChromium)
{
    if (!BrowserBundles::chromiumInstalled())
        GTEST_SKIP() << "chromium is not installed";
    Sandbox sandbox;
    BrowserBundles::prepareEnvironment(sandbox);
    PrivateDisplay display;
    ASSERT_TRUE(display.isRunning());
    sandbox.setEnv("DISPLAY", display.name());
    QStringList switches = BrowserBundles::chromiumTestSwitches();
    switches.removeAll(QStringLiteral("--headless")); // a headless Chromium takes no second command line
    const auto bundle = BrowserBundles::makeChromium(sandbox.applications(), QStringLiteral("Chromium"), switches);
    ASSERT_TRUE(bundle);
    EndInstances end{bundle->path};
    LocalWebServer web;
    ASSERT_GT(web.port(), 0);
    const QString folder = sandbox.root() + QStringLiteral("/Chromium profile");
    QDir().mkpath(folder);

    ASSERT_EQ(runOpen({QStringLiteral("-n"), QStringLiteral("-a"), QStringLiteral("Chromium"), QStringLiteral("--args"),
                       QStringLiteral("--user-data-dir=") + folder}).exitCode, 0);
    // QFileInfo::exists() follows symbolic links, so a link whose target is gone does not count as
    // a socket.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(folder + QStringLiteral("/SingletonSocket")).exists(); }, 60000));
    const QList<int> running = instancesOf(bundle->path);
    ASSERT_EQ(running.size(), 1);

    EXPECT_EQ(runOpen({QStringLiteral("-a"), QStringLiteral("Chromium"), web.url(QStringLiteral("to-chromium"))}).exitCode, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return web.requested(QStringLiteral("to-chromium")); }, 30000));
    // Comparing pids, not just their number, also catches an instance that was replaced by a new
    // one.
    EXPECT_EQ(instancesOf(bundle->path), running) << "the running instance took the link";
}

TEST(OpenTool, ALinkReachesARunningRealFirefox)
{
    if (!BrowserBundles::firefoxInstalled())
        GTEST_SKIP() << "firefox-esr is not installed";
    Sandbox sandbox;
    SessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    BrowserBundles::prepareEnvironment(sandbox, bus.address());
    // Comes after prepareEnvironment, so the variable is gone whatever that call set; with it
    // Firefox would run without windows.
    sandbox.unsetEnv("MOZ_HEADLESS");
    PrivateDisplay display;
    ASSERT_TRUE(display.isRunning());
    sandbox.setEnv("DISPLAY", display.name());
    const auto bundle = BrowserBundles::makeFirefox(sandbox.applications());
    ASSERT_TRUE(bundle);
    EndInstances end{bundle->path};
    LocalWebServer web;
    ASSERT_GT(web.port(), 0);
    const QString folder = sandbox.root() + QStringLiteral("/Firefox profile");
    QDir().mkpath(folder);

    ASSERT_EQ(runOpen({QStringLiteral("-n"), QStringLiteral("-a"), QStringLiteral("Firefox"), QStringLiteral("--args"),
                       QStringLiteral("-no-remote"), QStringLiteral("--profile"), folder}).exitCode, 0);
    // Asks who holds the lock, since the file can exist without being locked. A holder above 0
    // means a live process has the profile.
    ASSERT_TRUE(QTest::qWaitFor([&] { return platform::writeLockHolder(folder + QStringLiteral("/.parentlock")) > 0; }, 60000));
    const QList<int> running = instancesOf(bundle->path);
    ASSERT_EQ(running.size(), 1);

    EXPECT_EQ(runOpen({QStringLiteral("-a"), QStringLiteral("Firefox"), web.url(QStringLiteral("to-firefox"))}).exitCode, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return web.requested(QStringLiteral("to-firefox")); }, 30000));
    EXPECT_EQ(instancesOf(bundle->path), running) << "the running instance took the link";
}

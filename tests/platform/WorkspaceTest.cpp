/*
 * Starts, watches and ends real processes to check how the workspace, the process list and the
 * lock query describe them. A Sandbox supplies bundles around a fake engine; openAndWait runs the
 * event loop until the completion has filled an Opened, while signal spies record launches and
 * exits, which seen() narrows to the sandbox's paths. The tests then compare those answers with
 * /proc and the lock file for the same pid. The Workspace tests share Workspace::shared(), so a
 * connection or process source set in a test has to be undone there before its locals go.
 */
#include "platform/FileLock.h"
#include "platform/ProcessList.h"
#include "platform/Workspace.h"
#include "support/Sandbox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

using platform::RunningApplication;
using platform::Workspace;

namespace {

// CORVELLE_BINARY_DIR has to be defined by the build as a string literal, because QStringLiteral
// works on literals at compile time.
QString fakeEngine()
{
    return QStringLiteral(CORVELLE_BINARY_DIR) + QStringLiteral("/tests/fake_engine");
}

// Gives an empty string when the path is no symbolic link, so a process that has gone shows up as
// a mismatch in the comparison.
QString readLink(const QString& path)
{
    return QFileInfo(path).symLinkTarget();
}

// The applications a spy saw, among them those of the sandbox (other
// processes of the machine come and go meanwhile).
QList<RunningApplication> seen(const QSignalSpy& spy, const QString& under)
{
    QList<RunningApplication> found;
    for (const QList<QVariant>& signal : spy) {
        const auto app = signal.at(0).value<RunningApplication>();
        // A prefix match, so callers can pass one bundle or the whole sandbox root. Programs
        // outside a bundle have an empty bundlePath and drop out.
        if (app.bundlePath.startsWith(under))
            found.append(app);
    }
    return found;
}

// The kernel lists the variables as NAME=value entries separated by zero bytes, so the caller
// searches the raw bytes instead of reading lines.
QByteArray environmentOf(int pid)
{
    return Sandbox::readFile(QStringLiteral("/proc/%1/environ").arg(pid));
}

// What a completion delivered. The done flag tells "not called yet" from "called with neither an
// application nor an error".
struct Opened {
    std::optional<RunningApplication> application;
    std::optional<Error> error;
    bool done = false;
    bool onMainThread = false;
};

// Opens the bundle and runs the event loop for up to 10 seconds until the completion arrives.
// After a timeout the result has done false and both optionals empty, so callers must check before
// they dereference.
Opened openAndWait(const QString& bundle, const QStringList& arguments)
{
    // Shared with the callback because a completion may come after the wait has timed out and this
    // function has returned; it then still writes to a live object.
    auto result = std::make_shared<Opened>();
    Workspace::shared().openApplication(bundle, arguments, [result](auto application, auto error) {
        result->application = application;
        result->error = error;
        result->onMainThread = QThread::currentThread() == qApp->thread();
        result->done = true;
    });
    // Checked before the event loop runs again: a completion called from inside openApplication
    // would already have set done.
    EXPECT_FALSE(result->done) << "the completion comes after the call returns";
    QTest::qWaitFor([&] { return result->done; }, 10000);
    return *result;
}

} // namespace

// Follows one instance from launch to exit, with a second one beside it, and compares the
// workspace's answers with the kernel's at each stage.
TEST(Workspace, OpensABundleAsADetachedNewInstanceAndReportsItsExitOnTheMainThread)
{
    Sandbox sandbox;
    const QString log = sandbox.root() + QStringLiteral("/engine.log");
    // Set before the open, since the engine can only receive the variable in the environment it is
    // started with.
    sandbox.setEnv("FAKE_ENGINE_LOG", log);
    const QString bundle = sandbox.addBundle(QStringLiteral("Engine"), QStringLiteral("engine"), QStringLiteral("1.0"), fakeEngine());
    // The space and the apostrophe would split or break the argument if the command passed through
    // a shell unquoted; the log check below expects it whole.
    const QString profile = sandbox.root() + QStringLiteral("/It's a profile");
    QDir().mkpath(profile);

    // The spies must exist before the open, because a spy records only what is emitted after it
    // was connected.
    QSignalSpy launched(&Workspace::shared(), &Workspace::didLaunchApplication);
    QSignalSpy terminated(&Workspace::shared(), &Workspace::didTerminateApplication);
    QList<bool> mainThread;
    // The direct connection runs the lambda in whichever thread emits the signal. A queued one
    // would move it to qApp's thread, and the check would then be true whatever thread had
    // emitted.
    auto watch = QObject::connect(&Workspace::shared(), &Workspace::didTerminateApplication, qApp,
                                  [&](const RunningApplication& app) {
                                      if (app.bundlePath == bundle)
                                          mainThread.append(QThread::currentThread() == qApp->thread());
                                  },
                                  Qt::DirectConnection);

    const Opened first = openAndWait(bundle, {QStringLiteral("-no-remote"), QStringLiteral("--profile"), profile});
    ASSERT_TRUE(first.application) << (first.error ? first.error->message.toStdString() : "");
    EXPECT_TRUE(first.onMainThread);
    const RunningApplication app = *first.application;
    EXPECT_EQ(app.bundlePath, bundle);
    EXPECT_EQ(app.executablePath, bundle + QStringLiteral("/Contents/MacOS/engine"));
    // The completion reports the launch, not how far the engine has come, so the lock is awaited.
    // Comparing with app.pid also shows that the process reported is the one that took the
    // profile.
    ASSERT_TRUE(QTest::qWaitFor([&] { return platform::writeLockHolder(profile + QStringLiteral("/.parentlock")) == app.pid; }, 5000));
    // The log has one argument per line and then "--", so a path split at its space would not
    // match.
    EXPECT_TRUE(Sandbox::readFile(log).contains("-no-remote\n--profile\n" + profile.toUtf8() + "\n--\n"));

    // Started the way the system starts applications.
    EXPECT_EQ(::getsid(app.pid), app.pid) << "a session of its own";
    // The three standard streams lead to /dev/null, so the engine neither reads from the test's
    // terminal nor writes to it.
    for (int fd : {0, 1, 2})
        EXPECT_EQ(readLink(QStringLiteral("/proc/%1/fd/%2").arg(app.pid).arg(fd)), QStringLiteral("/dev/null"));
    EXPECT_EQ(readLink(QStringLiteral("/proc/%1/cwd").arg(app.pid)), QStringLiteral("/"));
    // The colon in the search below asks for the folder to stand after another PATH entry; a
    // folder that came first would not match.
    const QByteArray tools = QFile::encodeName(QStringLiteral(CORVELLE_BINARY_DIR) + QStringLiteral("/bin"));
    EXPECT_TRUE(environmentOf(app.pid).contains(":" + tools)) << "PATH ends with the tools folder";

    EXPECT_TRUE(Workspace::shared().runningApplications().contains(app));
    EXPECT_EQ(Workspace::shared().runningApplication(app.pid), app);
    // Comparing the whole list, not just looking for app in it, also catches a launch announced
    // twice.
    EXPECT_EQ(seen(launched, bundle), QList<RunningApplication>({app}));

    // A second open is a second instance.
    const Opened second = openAndWait(bundle, {});
    ASSERT_TRUE(second.application);
    EXPECT_NE(second.application->pid, app.pid);

    EXPECT_FALSE(app.isTerminated());
    // Both instances are asked to end, as the wait below counts two exits for the same bundle
    // path.
    EXPECT_TRUE(app.terminate());
    EXPECT_TRUE(second.application->terminate());
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen(terminated, bundle).size() == 2; }, 10000));
    // One entry per exit: two trues mean that both signals were emitted on the main thread.
    EXPECT_EQ(mainThread, QList<bool>({true, true}));
    EXPECT_TRUE(app.isTerminated());
    EXPECT_FALSE(app.terminate()) << "nothing left to signal";
    // A process that has exited keeps its /proc entry until its parent collects it, so a missing
    // entry proves more than isTerminated() does.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/proc/%1").arg(app.pid))) << "reaped, not left a zombie";
    EXPECT_FALSE(Workspace::shared().runningApplications().contains(app));
    EXPECT_FALSE(Workspace::shared().runningApplication(app.pid));
    // Zero stands for "nobody holds it". The kernel drops a process's locks when it exits, though
    // the file may remain.
    EXPECT_EQ(platform::writeLockHolder(profile + QStringLiteral("/.parentlock")), 0);
    // The lambda refers to locals of this test while its context, qApp, outlives them, so the
    // connection must not survive the function.
    QObject::disconnect(watch);
}

TEST(Workspace, AnOpenFromAnotherThreadCompletesOnTheMainThread)
{
    Sandbox sandbox;
    const QString bundle = sandbox.addBundle(QStringLiteral("Engine"), QStringLiteral("engine"), QStringLiteral("1.0"), fakeEngine());
    auto result = std::make_shared<Opened>();
    QList<bool> launchedOnMain;
    auto watch = QObject::connect(&Workspace::shared(), &Workspace::didLaunchApplication, qApp,
                                  [&](const RunningApplication& app) {
                                      if (app.bundlePath == bundle)
                                          launchedOnMain.append(QThread::currentThread() == qApp->thread());
                                  },
                                  Qt::DirectConnection);
    // A thread made by QThread::create runs the function and ends, without an event loop. A
    // completion queued to the calling thread would thus have nobody to run it; it has to reach
    // the main thread, whose events qWaitFor serves.
    std::unique_ptr<QThread> worker(QThread::create([&] {
        Workspace::shared().openApplication(bundle, {}, [result](auto application, auto) {
            result->application = application;
            result->onMainThread = QThread::currentThread() == qApp->thread();
            result->done = true;
        });
    }));
    worker->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return result->done; }, 10000));
    // The completion can run before openApplication has returned on the worker, so done does not
    // prove that the thread has finished.
    worker->wait();
    ASSERT_TRUE(result->application);
    EXPECT_TRUE(result->onMainThread);
    EXPECT_EQ(launchedOnMain, QList<bool>({true}));
    result->application->terminate();
    QObject::disconnect(watch);
    // Gives the engine up to 5 seconds to exit while the sandbox its bundle lies in still exists.
    QTest::qWaitFor([&] { return result->application->isTerminated(); }, 5000);
}

// Runs each broken bundle through the same open and expects one kind of outcome: a completion with
// an error text, no application and no launch signal.
TEST(Workspace, AMissingOrMalformedBundleFailsCleanly)
{
    Sandbox sandbox;
    auto info = [](const QString& bundle, const QByteArray& text) {
        Sandbox::writeFile(bundle + QStringLiteral("/Contents/Info.plist"), text);
    };
    auto plist = [](const QByteArray& entries) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + entries + "</dict></plist>\n";
    };
    const QString apps = sandbox.applications();

    struct Case {
        const char* name;
        // Called in the loop, so a bundle is built just before it is opened. The lambdas capture
        // by reference and need the sandbox and the helpers above to be alive.
        std::function<QString()> make;
    };
    const QList<Case> cases = {
        {"no bundle", [&] { return apps + QStringLiteral("/Missing.app"); }},
        {"no Info.plist", [&] { QDir().mkpath(apps + QStringLiteral("/Bare.app/Contents/MacOS")); return apps + QStringLiteral("/Bare.app"); }},
        {"Info.plist not a plist", [&] { const QString b = apps + QStringLiteral("/Junk.app"); info(b, "\x00\x01garbage<dict>"); return b; }},
        {"Info.plist an array", [&] { const QString b = apps + QStringLiteral("/Array.app"); info(b, "<?xml version=\"1.0\"?><plist version=\"1.0\"><array/></plist>"); return b; }},
        {"no CFBundleExecutable", [&] { const QString b = apps + QStringLiteral("/NoKey.app"); info(b, plist("<key>CFBundleName</key><string>x</string>")); return b; }},
        {"CFBundleExecutable not text", [&] { const QString b = apps + QStringLiteral("/Int.app"); info(b, plist("<key>CFBundleExecutable</key><integer>3</integer>")); return b; }},
        {"CFBundleExecutable leaves the bundle", [&] {
             const QString b = apps + QStringLiteral("/Escape.app");
             // Counted from Contents/MacOS, two steps up reach Escape.app and the third leaves it,
             // so this path ends outside the bundle.
             info(b, plist("<key>CFBundleExecutable</key><string>../../../../../../bin/true</string>"));
             return b; }},
        {"executable missing", [&] { const QString b = sandbox.addBundle(QStringLiteral("Gone")); QFile::remove(b + QStringLiteral("/Contents/MacOS/engine")); return b; }},
        {"executable not executable", [&] {
             const QString b = sandbox.addBundle(QStringLiteral("NoExec"));
             // The file is there and readable, but without an execute bit, which sets this case
             // apart from the missing one.
             QFile::setPermissions(b + QStringLiteral("/Contents/MacOS/engine"), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
             return b; }},
        {"executable in no known format", [&] {
             const QString b = sandbox.addBundle(QStringLiteral("Garbage"));
             QFile file(b + QStringLiteral("/Contents/MacOS/engine"));
             // Truncating in place replaces the content and keeps the mode bits, so here the
             // content is at fault and not the permissions. The file is closed when the lambda
             // returns, before the open.
             file.open(QIODevice::WriteOnly | QIODevice::Truncate);
             file.write("\x7f\x45\x4c\x46 not really an executable");
             return b; }},
    };
    QSignalSpy launched(&Workspace::shared(), &Workspace::didLaunchApplication);
    for (const Case& c : cases) {
        // The checks in this loop are EXPECTs, so one failing case does not hide the others;
        // c.name tells which it was.
        const Opened result = openAndWait(c.make(), {QStringLiteral("x")});
        EXPECT_TRUE(result.done) << c.name;
        EXPECT_FALSE(result.application) << c.name;
        EXPECT_TRUE(result.error && !result.error->message.isEmpty()) << c.name;
    }
    // Filtering by the sandbox root covers the bundles of the whole table at once.
    EXPECT_TRUE(seen(launched, sandbox.root()).isEmpty());
}

// The engine is started by a QProcess, behind the workspace's back, so only a scan of the
// processes can find it.
TEST(Workspace, NoticesApplicationsStartedElsewhereButNotTheirHelpers)
{
    Sandbox sandbox;
    const QString bundle = sandbox.addBundle(QStringLiteral("Outside"), QStringLiteral("engine"), QStringLiteral("1.0"), fakeEngine());
    QSignalSpy launched(&Workspace::shared(), &Workspace::didLaunchApplication);
    QSignalSpy terminated(&Workspace::shared(), &Workspace::didTerminateApplication);
    // Takes stock before the start, so that the new process stands out as a difference in a later
    // scan.
    Workspace::shared().rescan();

    QProcess outside;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FAKE_ENGINE_HELPER"), QStringLiteral("1"));
    outside.setProcessEnvironment(env);
    outside.start(bundle + QStringLiteral("/Contents/MacOS/engine"), {});
    ASSERT_TRUE(outside.waitForStarted());
    const int pid = int(outside.processId());

    // Keeps repeats: a launch announced twice would give {pid, pid} and fail the comparison below.
    auto launchesOf = [&](const QString& path) {
        QList<int> pids;
        for (const RunningApplication& app : seen(launched, path))
            pids.append(app.pid);
        return pids;
    };
    // Scans on each turn, so the test does not depend on when the workspace would look by itself.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        Workspace::shared().rescan();
        return !launchesOf(bundle).isEmpty();
    }, 10000));
    // Let the helper appear too: it must not count as an application.
    QTest::qWait(200);
    Workspace::shared().rescan();
    EXPECT_EQ(launchesOf(bundle), QList<int>({pid}));
    int inBundle = 0;
    // Adds 1 for each listed process of the bundle; a helper counted as an application would make
    // it 2.
    for (const RunningApplication& app : Workspace::shared().runningApplications())
        inBundle += app.bundlePath == bundle;
    EXPECT_EQ(inBundle, 1);

    ::kill(pid, SIGTERM);
    // Collects the child. Until then it would stay in the process table as a zombie and the scans
    // could still meet it.
    ASSERT_TRUE(outside.waitForFinished(5000));
    // Waits for this pid in particular, so the exit of another process from the bundle would not
    // satisfy it.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        Workspace::shared().rescan();
        for (const RunningApplication& app : seen(terminated, bundle))
            if (app.pid == pid)
                return true;
        return false;
    }, 10000));
}

// Replaces the real process list with a local one, which makes the differences between two scans
// exact and repeatable.
TEST(Workspace, AnInjectedProcessListDrivesTheNotifications)
{
    QList<RunningApplication> list = {{10, QStringLiteral("/A.app/Contents/MacOS/a"), QStringLiteral("/A.app"), 1},
                                      {20, QStringLiteral("/bin/b"), QString(), 1}};
    // Captures the list by reference, so each scan sees its current content and the edits below
    // need no new source.
    Workspace::shared().setProcessListSource([&] { return list; });
    // Scanned before the spies exist: the switch from the real processes to this list is itself a
    // change and would fill them with unrelated entries.
    Workspace::shared().rescan();
    QSignalSpy launched(&Workspace::shared(), &Workspace::didLaunchApplication);
    QSignalSpy terminated(&Workspace::shared(), &Workspace::didTerminateApplication);

    // Leaves pid 10, now running /B.app, and the new pid 30 in /C.app. Against the first scan, 20
    // is gone, 30 is new, and 10 counts as both, since its executable changed under the same pid.
    list.removeAt(1);
    list.append({30, QStringLiteral("/C.app/Contents/MacOS/c"), QStringLiteral("/C.app"), 5});
    list[0].executablePath = QStringLiteral("/B.app/Contents/MacOS/b"); // pid 10 ran exec
    list[0].bundlePath = QStringLiteral("/B.app");
    Workspace::shared().rescan();
    // Must happen before the test returns, as the source refers to the local list.
    Workspace::shared().setProcessListSource({});

    QList<int> gone;
    for (const auto& signal : terminated)
        gone.append(signal.at(0).value<RunningApplication>().pid);
    QStringList started;
    for (const auto& signal : launched)
        started.append(signal.at(0).value<RunningApplication>().bundlePath);
    // Pid 20 had no bundle, yet its exit is reported too.
    EXPECT_EQ(gone, QList<int>({10, 20}));
    EXPECT_EQ(started, QStringList({QStringLiteral("/B.app"), QStringLiteral("/C.app")}));
}

TEST(Workspace, BecomingActiveIsForwarded)
{
    QSignalSpy active(&Workspace::shared(), &Workspace::applicationDidBecomeActive);
    // Emitted by hand, so no window or focus is needed. Going inactive must add nothing: the count
    // of 1 belongs to the second signal.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(active.count(), 1);
}

TEST(ProcessList, BundlePathIsTheInnermostAppFolderAboveTheExecutable)
{
    // The bundle must lie above the file, so a path ending in the .app folder itself gives
    // nothing. Nested bundles give the inner one, dots in the path are resolved first, and a
    // relative path, a folder named just ".app" and an empty path give nothing.
    const QList<QPair<QString, QString>> cases = {
        {QStringLiteral("/Applications/Firefox.app/Contents/MacOS/firefox"), QStringLiteral("/Applications/Firefox.app")},
        {QStringLiteral("/A/Outer.app/Contents/Helpers/Inner.app/Contents/MacOS/x"), QStringLiteral("/A/Outer.app/Contents/Helpers/Inner.app")},
        {QStringLiteral("/A/Firefox – Work.app/Contents/MacOS/corvelle-launch"), QStringLiteral("/A/Firefox – Work.app")},
        {QStringLiteral("/A/./B.app/Contents/../Contents/MacOS/x"), QStringLiteral("/A/B.app")},
        {QStringLiteral("/Applications/Firefox.app"), QString()},
        {QStringLiteral("/usr/lib/firefox-esr/firefox-esr"), QString()},
        {QStringLiteral("Firefox.app/Contents/MacOS/firefox"), QString()},
        {QStringLiteral("/A/.app/x"), QString()},
        {QString(), QString()},
    };
    for (const auto& [path, bundle] : cases)
        EXPECT_EQ(platform::bundlePathHolding(path), bundle) << path.toStdString();
}

TEST(ProcessList, AProgramABundleOnlyLinksToIsNotPartOfIt)
{
    // Like a browser's crash helper, started through a link in the bundle.
    Sandbox sandbox;
    const QString bundle = sandbox.applications() + QStringLiteral("/Linked.app");
    QDir().mkpath(bundle + QStringLiteral("/Contents/MacOS"));
    const QString link = bundle + QStringLiteral("/Contents/MacOS/engine");
    ASSERT_TRUE(QFile::link(fakeEngine(), link));
    QProcess process;
    process.start(link, {});
    ASSERT_TRUE(process.waitForStarted());
    const auto info = platform::describeProcess(int(process.processId()));
    ASSERT_TRUE(info);
    // The executable is the file the link leads to, and that lies in no .app folder, hence the
    // empty bundle path.
    EXPECT_EQ(info->executablePath, QFileInfo(fakeEngine()).canonicalFilePath());
    EXPECT_EQ(info->bundlePath, QString());
    // Waits for a filled list, because value(0) on an empty one would give an empty string and not
    // the first argument.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !platform::processArguments(int(process.processId())).isEmpty(); }, 5000));
    // The first argument keeps the path the program was called by, so the link is still visible
    // here though not in executablePath.
    EXPECT_EQ(platform::processArguments(int(process.processId())).value(0), link);
    process.terminate();
    process.waitForFinished();
    EXPECT_FALSE(platform::describeProcess(int(process.processId())));
    EXPECT_FALSE(platform::describeProcess(0));
}

// Takes the lock file through its states: absent, present but unlocked, locked by another process,
// and left behind after that process exits.
TEST(FileLock, TellsTheHolderOfAWriteLockAndNeverTakesOne)
{
    Sandbox sandbox;
    const QString profile = sandbox.root() + QStringLiteral("/profile");
    QDir().mkpath(profile);
    const QString lock = profile + QStringLiteral("/.parentlock");
    EXPECT_EQ(platform::writeLockHolder(lock), 0) << "no file";
    EXPECT_EQ(platform::writeLockHolder(QString()), 0);
    Sandbox::writeFile(lock, "");
    EXPECT_EQ(platform::writeLockHolder(lock), 0) << "a file nobody locks (a crashed browser's)";

    // After our queries, another process still gets the lock: a fake engine
    // that could not would hand over and exit.
    QProcess engine;
    engine.start(fakeEngine(), {QStringLiteral("--profile"), profile});
    ASSERT_TRUE(engine.waitForStarted());
    const int pid = int(engine.processId());
    // Waits for the engine's own pid, so a lock reported for some other process would not pass.
    ASSERT_TRUE(QTest::qWaitFor([&] { return platform::writeLockHolder(lock) == pid; }, 5000));
    EXPECT_EQ(engine.state(), QProcess::Running);
    // The engine must still be the holder after repeated queries, so asking neither takes the lock
    // nor breaks it.
    EXPECT_EQ(platform::writeLockHolder(lock), pid) << "asking twice changes nothing";

    engine.terminate();
    ASSERT_TRUE(engine.waitForFinished(5000));
    EXPECT_EQ(platform::writeLockHolder(lock), 0) << "the stale file reads as unlocked";
    // The file outlives its lock, so its existence alone says nothing about a running browser.
    EXPECT_TRUE(QFileInfo::exists(lock));
}

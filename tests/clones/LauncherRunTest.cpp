// A built clone's launcher run by Debian's /bin/sh (dash), with the fake
// engine as the application and our tool stand-ins on the PATH.
#include "clones/CloneFixtures.h"
#include "clones/QLRCloneBuilder.h"
#include "platform/ContainedFiles.h"
#include "platform/Workspace.h"

#include <QCoreApplication>

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

using namespace clonetest;

namespace {

class LauncherRun : public ::testing::Test {
protected:
    Sandbox sandbox;
    SourceApp app = makeSourceApp(sandbox, QStringLiteral("Firefox"));
    QString log = sandbox.root() + QStringLiteral("/engine.log");
    QString profileDir = sandbox.root() + QStringLiteral("/profiles/work");
    QString clone;
    QList<qint64> started;

    void SetUp() override
    {
        sandbox.setEnv("PATH", binaryDir() + QStringLiteral("/bin:") + qEnvironmentVariable("PATH"));
        sandbox.setEnv("FAKE_ENGINE_LOG", log);
        sandbox.setEnv("LC_ALL", QStringLiteral("C.UTF-8")); // ps prints the clone path as it is
        QDir().mkpath(profileDir);
        Error error;
        const auto path = QLRCloneBuilder::cloneForSourceApp(app.path, QStringLiteral("Firefox"),
                                                             QStringLiteral("Work"), std::nullopt, Qt::red, QString(),
                                                             QString(), QString(),
                                                             QStringLiteral("-no-remote --profile '%1'").arg(profileDir),
                                                             &error);
        ASSERT_TRUE(path) << qPrintable(error.message);
        clone = *path;
    }
    void TearDown() override
    {
        for (qint64 pid : started)
            ::kill(pid_t(pid), SIGTERM);
    }

    // One entry per engine start (lines of hand-overs to a running instance left out).
    QStringList runs() const
    {
        QStringList lines = QString::fromUtf8(Sandbox::readFile(log)).split(QLatin1Char('\n'));
        lines.removeIf([](const QString& line) { return line.startsWith(QLatin1String("handed-over-to=")); });
        return lines.join(QLatin1Char('\n')).split(QStringLiteral("--\n"), Qt::SkipEmptyParts);
    }
    bool waitForRuns(int count) const
    {
        QDeadlineTimer deadline(10000);
        while (runs().size() < count && !deadline.hasExpired())
            QThread::msleep(20);
        return runs().size() >= count;
    }
    // Starts the launcher the way the workspace does: detached, as the process
    // that becomes the engine. Returns its pid.
    qint64 launch(const QStringList& args)
    {
        qint64 pid = 0;
        QProcess::startDetached(QStringLiteral("/bin/sh"),
                                QStringList{clone + QStringLiteral("/Contents/MacOS/corvelle-launch")} + args,
                                QString(), &pid);
        started << pid;
        return pid;
    }
    static QString executableOf(qint64 pid)
    {
        return platform::realPath(QStringLiteral("/proc/%1/exe").arg(pid)).value_or(QString());
    }
};

} // namespace

TEST_F(LauncherRun, StartsTheEngineThenActivatesItInsteadOfAStartingSecondOne)
{
    const qint64 first = launch({});
    ASSERT_TRUE(waitForRuns(1));
    EXPECT_EQ(runs().at(0), QStringLiteral("pid=%1\n-no-remote\n--profile\n%2\n").arg(first).arg(profileDir));
    // exec: the launcher's pid is now the clone's own engine.
    EXPECT_EQ(executableOf(first), platform::realPath(clone + QStringLiteral("/Contents/MacOS/firefox")));

    // Opened again without arguments: the running engine is found, nothing new starts.
    QProcess again;
    again.start(QStringLiteral("/bin/sh"), {clone + QStringLiteral("/Contents/MacOS/corvelle-launch")});
    ASSERT_TRUE(again.waitForFinished(10000));
    EXPECT_EQ(again.exitCode(), 0);
    QThread::msleep(200);
    EXPECT_EQ(runs().size(), 1);

    // Opened with a link: a new process, with the link after the profile arguments.
    const qint64 second = launch({QStringLiteral("http://127.0.0.1/x")});
    ASSERT_TRUE(waitForRuns(2));
    EXPECT_EQ(runs().at(1),
              QStringLiteral("pid=%1\n-no-remote\n--profile\n%2\nhttp://127.0.0.1/x\n").arg(second).arg(profileDir));
}

TEST_F(LauncherRun, OpenedTwiceThroughTheWorkspaceInTheCLocaleStartsOneEngine)
{
    // The clone's path holds "–": only a UTF-8 `ps` prints it as it is. The
    // workspace gives what it starts a UTF-8 character type.
    sandbox.unsetEnv("LC_ALL");
    sandbox.unsetEnv("LC_CTYPE");
    sandbox.setEnv("LANG", QStringLiteral("C"));
    int opened = 0;
    auto open = [&] {
        platform::Workspace::shared().openApplication(clone, {}, [&](auto app, auto) {
            if (app)
                started << app->pid;
            ++opened;
        });
    };
    open();
    ASSERT_TRUE(waitForRuns(1));
    open();
    QDeadlineTimer deadline(5000);
    while (opened < 2 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(500);
    EXPECT_EQ(runs().size(), 1);
}

TEST_F(LauncherRun, RunsTheSourceEngineOnceTheSourceIsNewer)
{
    QVariantMap info = readInfoPlist(app.path);
    info.insert(QStringLiteral("CFBundleShortVersionString"), QStringLiteral("129.0"));
    writeInfoPlist(app.path, info);
    const qint64 updated = launch({});
    ASSERT_TRUE(waitForRuns(1));
    EXPECT_EQ(executableOf(updated), platform::realPath(app.path + QStringLiteral("/Contents/MacOS/firefox")));

    // The source's engine is not the clone's: a plain open does not take it
    // for the running profile app and starts the engine again (which, finding
    // its profile in use, hands over to the first one).
    const qint64 next = launch({});
    ASSERT_TRUE(waitForRuns(2));
    EXPECT_TRUE(runs().at(1).startsWith(QStringLiteral("pid=%1\n").arg(next)));
    ::kill(pid_t(updated), SIGTERM);
    QDeadlineTimer deadline(10000);
    while (::kill(pid_t(updated), 0) == 0 && !deadline.hasExpired())
        QThread::msleep(20);

    // Without a readable source the clone's own engine runs.
    QDir().rename(app.path, app.path + QStringLiteral(".moved"));
    const qint64 own = launch({QStringLiteral("x")});
    ASSERT_TRUE(waitForRuns(3));
    EXPECT_EQ(executableOf(own), platform::realPath(clone + QStringLiteral("/Contents/MacOS/firefox")))
        << qPrintable(runs().join(QStringLiteral("|")));
}

// Needs a second user: only the superuser can start a process as another
// user, so the test runs where the test command runs as root and is skipped
// for a normal user.
TEST_F(LauncherRun, AnotherUsersProcessNamedLikeTheEngineDoesNotStopTheOpen)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser to start a process as another user";
    // "nobody" runs a process whose command line is the clone's engine path.
    const QString engine = clone + QStringLiteral("/Contents/MacOS/firefox");
    qint64 impostor = 0;
    ASSERT_TRUE(QProcess::startDetached(QStringLiteral("setpriv"),
                                        {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                                         QStringLiteral("--clear-groups"), QStringLiteral("/bin/bash"),
                                         QStringLiteral("-c"), QStringLiteral("exec -a \"$0\" sleep 30"), engine},
                                        QString(), &impostor));
    started << impostor;
    QDeadlineTimer appeared(5000);
    while (!QString::fromUtf8(Sandbox::readFile(QStringLiteral("/proc/%1/cmdline").arg(impostor))).startsWith(engine)
           && !appeared.hasExpired())
        QThread::msleep(20);
    ASSERT_FALSE(appeared.hasExpired()) << "the other user's process did not start";

    const qint64 own = launch({});
    ASSERT_TRUE(waitForRuns(1)) << "the open started nothing";
    EXPECT_TRUE(runs().at(0).startsWith(QStringLiteral("pid=%1\n").arg(own)));
}

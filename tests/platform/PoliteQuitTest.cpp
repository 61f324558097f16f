// Stopping an application asks its windows to close, as the user closing
// them would, and signals it only when it has not ended after a bounded wait.
#include "platform/FileLock.h"
#include "platform/ProcessList.h"
#include "platform/Spawn.h"
#include "platform/WindowActivation.h"
#include "platform/Workspace.h"
#include "support/BrowserBundles.h"
#include "support/PrivateDisplay.h"
#include "support/Sandbox.h"
#include "support/SessionBus.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

#include <sys/wait.h>

namespace {

const QString kFirefox = QStringLiteral("/usr/lib/firefox-esr/firefox-esr");

// The names of the process's windows, as the window list shows them.
QStringList windowNames(int pid)
{
    QProcess search;
    search.start(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--pid"), QString::number(pid)});
    search.waitForFinished(10000);
    QStringList names;
    for (const QByteArray& id : search.readAllStandardOutput().split('\n')) {
        if (id.trimmed().isEmpty())
            continue;
        QProcess name;
        name.start(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), QString::fromLatin1(id.trimmed())});
        name.waitForFinished(10000);
        names.append(QString::fromUtf8(name.readAllStandardOutput().trimmed()));
    }
    return names;
}

struct Started {
    std::unique_ptr<platform::ProcessHandle> handle;
    platform::RunningApplication application;
};

Started startFirefox(const QString& profile)
{
    Started started;
    const auto pid = platform::spawnDetached(kFirefox, {QStringLiteral("--profile"), profile, QStringLiteral("-no-remote")});
    if (!pid)
        return started;
    started.handle = std::make_unique<platform::ProcessHandle>(*pid);
    started.application = platform::RunningApplication{*pid, kFirefox, QString(), platform::processStartTime(*pid).value_or(0)};
    return started;
}

} // namespace

// The user's way of quitting: Firefox writes its session and marks its
// shutdown as finished, so its next start has nothing to restore and shows
// no restore page. A signal instead leaves the session unfinished.
TEST(PoliteQuit, RealFirefoxShutsDownCleanlyAndStartsWithoutRestoring)
{
    if (!BrowserBundles::firefoxInstalled())
        GTEST_SKIP() << "firefox-esr is not installed";
    Sandbox sandbox;
    SessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    BrowserBundles::prepareEnvironment(sandbox, bus.address());
    sandbox.unsetEnv("MOZ_HEADLESS");
    PrivateDisplay display;
    ASSERT_TRUE(display.isRunning());
    sandbox.setEnv("DISPLAY", display.name());
    const QString profile = sandbox.root() + QStringLiteral("/Firefox profile");
    QDir().mkpath(profile);
    // Long enough that the fallback signal never comes into this test.
    platform::RunningApplication::setPoliteQuitTimeout(300000);

    for (int run = 0; run < 2; ++run) {
        Started firefox = startFirefox(profile);
        ASSERT_TRUE(firefox.handle && firefox.handle->isValid());
        // Firefox's first window on a fresh profile can take minutes on a loaded
        // machine; without it there is nothing to ask to close, so the check
        // cannot be made here rather than failing.
        if (!QTest::qWaitFor([&] { return platform::countProcessWindows(firefox.application.pid) > 0; }, 120000)) {
            ::kill(firefox.application.pid, SIGKILL);
            GTEST_SKIP() << "Firefox showed no window within 120 s (run " << run << ")";
        }
        // Past the first run's writes of its session, as a user's session would be.
        QTest::qWait(20000);
        if (run == 1) {
            const QStringList names = windowNames(firefox.application.pid);
            EXPECT_FALSE(names.filter(QStringLiteral("Restore"), Qt::CaseInsensitive).size() > 0
                         || names.filter(QStringLiteral("Sorry"), Qt::CaseInsensitive).size() > 0)
                << names.join(QStringLiteral(" | ")).toStdString();
        }

        EXPECT_TRUE(firefox.application.terminate());
        const auto status = firefox.handle->waitForExit(90000);
        ASSERT_TRUE(status) << "Firefox closed on its own, without a signal";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;

        EXPECT_TRUE(QFile::exists(profile + QStringLiteral("/sessionstore.jsonlz4"))) << "its session is written";
        QFile checkpoints(profile + QStringLiteral("/sessionCheckpoints.json"));
        ASSERT_TRUE(checkpoints.open(QIODevice::ReadOnly));
        const QJsonObject marks = QJsonDocument::fromJson(checkpoints.readAll()).object();
        EXPECT_TRUE(marks.value(QStringLiteral("sessionstore-final-state-write-complete")).toBool())
            << QJsonDocument(marks).toJson().toStdString();
        EXPECT_TRUE(marks.value(QStringLiteral("profile-before-change")).toBool());
        EXPECT_EQ(platform::writeLockHolder(profile + QStringLiteral("/.parentlock")), 0) << "its profile is free";
    }
}

// A process without a window has nothing to close: it gets the signal at once.
TEST(PoliteQuit, AProcessWithoutWindowsIsSignalled)
{
    const auto pid = platform::spawnDetached(QStringLiteral("/bin/sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(pid);
    platform::ProcessHandle handle(*pid);
    const platform::RunningApplication sleeper{*pid, QStringLiteral("/bin/sleep"), QString(), platform::processStartTime(*pid).value_or(0)};
    EXPECT_TRUE(sleeper.terminate());
    const auto status = handle.waitForExit(10000);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM);
    EXPECT_FALSE(sleeper.terminate()) << "an ended process is not asked again";
}

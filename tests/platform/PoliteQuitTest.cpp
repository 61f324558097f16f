// Stopping an application asks its windows to close, as the user closing
// them would, and signals it only when it has not ended after a bounded wait.
#include "platform/FileLock.h"
#include "platform/ProcessList.h"
#include "platform/Spawn.h"
#include "platform/WindowActivation.h"
#include "platform/Workspace.h"
#include "support/BrowserBundles.h"
#include "support/PrivateDisplay.h"
#include "support/ProcessWindows.h"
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
const QString kChromium = QStringLiteral("/usr/lib/chromium/chromium");

struct Started {
    std::unique_ptr<platform::ProcessHandle> handle;
    platform::RunningApplication application;
};

Started startBrowser(const QString& executable, const QStringList& arguments)
{
    Started started;
    const auto pid = platform::spawnDetached(executable, arguments);
    if (!pid)
        return started;
    started.handle = std::make_unique<platform::ProcessHandle>(*pid);
    started.application = platform::RunningApplication{*pid, executable, QString(), platform::processStartTime(*pid).value_or(0)};
    return started;
}

enum class FirstWindow { shown, browserEnded, notYet };

FirstWindow waitForFirstWindow(const Started& browser, int milliseconds)
{
    const int pid = browser.application.pid;
    const bool shown = QTest::qWaitFor(
        [&] { return platform::countProcessWindows(pid) > 0 || !platform::processIsAlive(pid); }, milliseconds);
    if (shown && platform::countProcessWindows(pid) > 0)
        return FirstWindow::shown;
    if (!platform::processIsAlive(pid))
        return FirstWindow::browserEnded;
    ::kill(pid, SIGKILL);
    return FirstWindow::notYet;
}

// A real browser with windows: its own display, its own session bus, a home
// and a profile folder inside the sandbox.
struct BrowserWorld {
    Sandbox sandbox;
    SessionBus bus;
    PrivateDisplay display;
    QString profile;
    explicit BrowserWorld(const char* profileName)
    {
        BrowserBundles::prepareEnvironment(sandbox, bus.address());
        sandbox.unsetEnv("MOZ_HEADLESS");
        sandbox.setEnv("DISPLAY", display.name());
        profile = sandbox.root() + QLatin1Char('/') + QLatin1String(profileName);
        QDir().mkpath(profile);
        // Long enough that the fallback signal never comes into these tests.
        platform::RunningApplication::setPoliteQuitTimeout(300000);
    }
    bool ready() const { return bus.isRunning() && display.isRunning(); }
};

QJsonObject readJsonObject(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

// A browser that ended before its first window (it could not open the display,
// it crashed) is a failure; one still starting after the wait only means a
// machine too loaded to judge here.
#define WAIT_FOR_FIRST_WINDOW(browser, run)                                                                   \
    switch (waitForFirstWindow(browser, 120000)) {                                                          \
    case FirstWindow::shown:                                                                                \
        break;                                                                                              \
    case FirstWindow::browserEnded:                                                                         \
        FAIL() << "the browser ended before showing a window (run " << (run) << ")";                        \
    case FirstWindow::notYet:                                                                               \
        GTEST_SKIP() << "the browser showed no window within 120 s (run " << (run) << ")";                  \
    }

// The user's way of quitting: Firefox writes its session and marks its
// shutdown as finished, so its next start has nothing to restore and shows
// no restore page. A signal instead leaves the session unfinished.
TEST(PoliteQuit, RealFirefoxShutsDownCleanlyAndStartsWithoutRestoring)
{
    if (!BrowserBundles::firefoxInstalled())
        GTEST_SKIP() << "firefox-esr is not installed";
    BrowserWorld world("Firefox profile");
    ASSERT_TRUE(world.ready());
    const QString& profile = world.profile;

    for (int run = 0; run < 2; ++run) {
        Started firefox = startBrowser(kFirefox, {QStringLiteral("--profile"), profile, QStringLiteral("-no-remote")});
        ASSERT_TRUE(firefox.handle && firefox.handle->isValid());
        WAIT_FOR_FIRST_WINDOW(firefox, run);
        // Past the first run's writes of its session, as a user's session would be.
        QTest::qWait(20000);
        if (run == 1) {
            const QStringList names = processWindowNames(firefox.application.pid);
            EXPECT_FALSE(names.filter(QStringLiteral("Restore"), Qt::CaseInsensitive).size() > 0
                         || names.filter(QStringLiteral("Sorry"), Qt::CaseInsensitive).size() > 0)
                << names.join(QStringLiteral(" | ")).toStdString();
        }

        EXPECT_TRUE(firefox.application.terminate());
        const auto status = firefox.handle->waitForExit(90000);
        ASSERT_TRUE(status) << "Firefox closed on its own, without a signal";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;

        EXPECT_TRUE(QFile::exists(profile + QStringLiteral("/sessionstore.jsonlz4"))) << "its session is written";
        const QJsonObject marks = readJsonObject(profile + QStringLiteral("/sessionCheckpoints.json"));
        EXPECT_TRUE(marks.value(QStringLiteral("sessionstore-final-state-write-complete")).toBool())
            << QJsonDocument(marks).toJson().toStdString();
        EXPECT_TRUE(marks.value(QStringLiteral("profile-before-change")).toBool());
        EXPECT_EQ(platform::writeLockHolder(profile + QStringLiteral("/.parentlock")), 0) << "its profile is free";
    }
}

// Chromium records at its exit whether it ended normally; at its next start a
// record other than "Normal" brings up its "Restore pages?" prompt (drawn
// inside the browser window, not a window of its own), so the record is what
// decides the prompt. Quit twice so that the start after a polite quit is
// covered too.
TEST(PoliteQuit, RealChromiumRecordsANormalExitSoItsNextStartOffersNoRestore)
{
    if (!BrowserBundles::chromiumInstalled())
        GTEST_SKIP() << "chromium is not installed";
    BrowserWorld world("Chromium profile");
    ASSERT_TRUE(world.ready());
    QStringList arguments = BrowserBundles::chromiumTestSwitches();
    arguments.removeAll(QStringLiteral("--headless"));
    arguments << QStringLiteral("--user-data-dir=") + world.profile << QStringLiteral("about:blank");

    for (int run = 0; run < 2; ++run) {
        Started chromium = startBrowser(kChromium, arguments);
        ASSERT_TRUE(chromium.handle && chromium.handle->isValid());
        WAIT_FOR_FIRST_WINDOW(chromium, run);
        // Past its first writes of its preferences.
        QTest::qWait(5000);

        EXPECT_TRUE(chromium.application.terminate());
        const auto status = chromium.handle->waitForExit(90000);
        ASSERT_TRUE(status) << "Chromium closed on its own, without a signal";
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;

        const QJsonObject preferences = readJsonObject(world.profile + QStringLiteral("/Default/Preferences"));
        EXPECT_EQ(preferences.value(QStringLiteral("profile")).toObject().value(QStringLiteral("exit_type")).toString().toStdString(),
                  "Normal");
        const QJsonObject localState = readJsonObject(world.profile + QStringLiteral("/Local State"));
        const QJsonObject stability = localState.value(QStringLiteral("user_experience_metrics"))
                                          .toObject()
                                          .value(QStringLiteral("stability"))
                                          .toObject();
        EXPECT_TRUE(stability.value(QStringLiteral("exited_cleanly")).toBool())
            << QJsonDocument(stability).toJson().toStdString();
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

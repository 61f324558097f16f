// Real Firefox and Chromium profile apps, opened as the program opens them,
// show windows of their profile's own class (the StartupWMClass of their
// desktop entry); a second profile shows another.
#include "clones/CloneFixtures.h"
#include "clones/QLRCloneBuilder.h"
#include "platform/DesktopEntryFile.h"
#include "platform/ProfileAppDesktopEntry.h"
#include "platform/Spawn.h"
#include "support/BrowserBundles.h"
#include "support/PrivateDisplay.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <list>

using namespace clonetest;

namespace {

// Overrides DISPLAY in the child's environment only, so the test process's own environment stays
// as it is. If the tool cannot run, the result is an empty string, which windowClassesOf() drops
// because it holds no quoted parts.
QString xprop(const QString& display, const QStringList& arguments)
{
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    run.setProcessEnvironment(env);
    run.start(QStringLiteral("xprop"), arguments);
    run.waitForFinished(10000);
    return QString::fromUtf8(run.readAllStandardOutput());
}

// The WM_CLASS class of every window the process (or its children) shows.
QStringList windowClassesOf(const QString& display)
{
    QStringList classes;
    // The -children option lists the direct children of the root window, which is where top-level
    // windows sit as long as no window manager reparents them.
    const QString tree = [&] {
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        run.setProcessEnvironment(env);
        run.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-children")});
        run.waitForFinished(10000);
        return QString::fromUtf8(run.readAllStandardOutput());
    }();
    for (const QString& line : tree.split(QLatin1Char('\n'))) {
        // A window's line begins with its id, for example 0x200003 "Title": (...), so the first
        // space-separated word is the id. Headings and blank lines do not begin with 0x and are
        // skipped.
        const QString id = line.trimmed().section(QLatin1Char(' '), 0, 0);
        if (!id.startsWith(QLatin1String("0x")))
            continue;
        const QString wmClass = xprop(display, {QStringLiteral("-id"), id, QStringLiteral("WM_CLASS")});
        // WM_CLASS(STRING) = "instance", "Class"
        const QStringList parts = wmClass.split(QLatin1Char('"'));
        // Splitting WM_CLASS(STRING) = "a", "B" at the quotes gives five parts, with a at index 1
        // and B at index 3. A window without the property prints no quotes, gives a single part
        // and is left out.
        if (parts.size() >= 4)
            classes << parts.at(3);
    }
    return classes;
}

// Ends its process on leaving scope, also when a failed ASSERT returns early: SIGTERM first, then
// SIGKILL if the process is still there after 15 seconds. A pid of 0 means nothing was started,
// and it must be skipped because kill(0, ...) would signal the test's whole process group.
struct Opened {
    int pid = 0;
    ~Opened()
    {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            platform::ProcessHandle handle(pid);
            if (!handle.waitForExit(15000)) {
                ::kill(pid, SIGKILL);
                handle.waitForExit(5000);
            }
        }
    }
};

// Builds and opens one clone per profile and leaves the first running while the second starts. It
// must return void because ASSERT_* leaves with a plain return.
void expectOwnClasses(Sandbox& sandbox, const QString& source, const QString& label,
                      const std::function<QString(const QString& profile)>& launchArgs)
{
    // Declared before the list of processes, so it is destroyed after them and the browsers are
    // ended while their display still exists.
    PrivateDisplay display;
    ASSERT_TRUE(display.isRunning());
    sandbox.setEnv("DISPLAY", display.name());
    // With a Wayland display at hand a browser could open its windows there, where the X tools
    // would not list them.
    sandbox.unsetEnv("WAYLAND_DISPLAY");

    QStringList classes;
    // A list keeps its elements in place. A container that moves them as it grows would destroy
    // the old ones, and that destructor ends the browser.
    std::list<Opened> opened;
    for (const QString& profile : {QStringLiteral("Work"), QStringLiteral("Home")}) {
        Error error;
        const auto clone = QLRCloneBuilder::cloneForSourceApp(source, label, profile, std::nullopt, QColor(0x34, 0xC7, 0x59),
                                                              QString(), QString(), QString(), launchArgs(profile), &error);
        ASSERT_TRUE(clone) << qPrintable(error.message);
        const auto entry = platform::DesktopEntryFile::read(platform::profileAppEntryPath(*clone));
        ASSERT_TRUE(entry);
        const QString expected = entry->value(QStringLiteral("StartupWMClass"));
        // The desktop entry and the function must name the same class before either is compared
        // with a real window.
        ASSERT_EQ(expected, platform::profileAppWindowClass(*clone));

        const auto executable = platform::bundleExecutable(*clone);
        ASSERT_TRUE(executable);
        const auto pid = platform::spawnDetached(*executable, {});
        ASSERT_TRUE(pid);
        opened.emplace_back().pid = *pid;
        // Looks for the class among all windows, since a browser may show more than one. EXPECT
        // lets the second profile be tried even if the first times out.
        EXPECT_TRUE(QTest::qWaitFor([&] { return windowClassesOf(display.name()).contains(expected); }, 120000))
            << qPrintable(label) << " " << qPrintable(profile) << " expected " << qPrintable(expected) << " saw "
            << qPrintable(windowClassesOf(display.name()).join(QStringLiteral(", ")));
        classes << expected;
    }
    // Both indexes exist here, because every ASSERT in the loop returns from the function before
    // this point.
    EXPECT_NE(classes.at(0), classes.at(1));
}

} // namespace

TEST(ProfileAppWindowClass, RealFirefoxProfilesShowTheirOwnClass)
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        GTEST_SKIP() << "Xvfb is not installed";
    Sandbox sandbox;
    BrowserBundles::prepareEnvironment(sandbox);
    // A headless Firefox puts no window on the display. This comes after prepareEnvironment() so
    // that it has the last word on the variable.
    sandbox.unsetEnv("MOZ_HEADLESS");
    const auto bundle = BrowserBundles::makeFirefox(sandbox.applications());
    if (!bundle)
        GTEST_SKIP() << "firefox-esr is not installed";
    expectOwnClasses(sandbox, bundle->path, QStringLiteral("Firefox"), [&](const QString& profile) {
        const QString folder = sandbox.root() + QStringLiteral("/profiles/") + profile;
        // The folder is made before the browser is pointed at it. For Work the arguments end in
        // '<root>/profiles/Work', quoted to hold the path together.
        QDir().mkpath(folder);
        return QStringLiteral("-no-remote --profile '%1'").arg(folder);
    });
}

TEST(ProfileAppWindowClass, RealChromiumProfilesShowTheirOwnClass)
{
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
        GTEST_SKIP() << "Xvfb is not installed";
    Sandbox sandbox;
    BrowserBundles::prepareEnvironment(sandbox);
    QStringList switches = BrowserBundles::chromiumTestSwitches();
    // A headless Chromium shows no X window to inspect, so the switch has to go before the list is
    // handed to makeChromium().
    switches.removeAll(QStringLiteral("--headless"));
    const auto bundle = BrowserBundles::makeChromium(sandbox.applications(), QStringLiteral("Chromium"), switches);
    if (!bundle)
        GTEST_SKIP() << "chromium is not installed";
    expectOwnClasses(sandbox, bundle->path, QStringLiteral("Chromium"), [&](const QString& profile) {
        // The data directories must differ: a second Chromium started on one already in use hands
        // over to the running process instead of staying open itself.
        return QStringLiteral("--user-data-dir='%1'").arg(sandbox.root() + QStringLiteral("/data/") + profile);
    });
}

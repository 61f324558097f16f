/*
 * Starts a copied program twice, once under the test's own uid and once under another, and expects
 * the process scan and describeProcess to report only the first. The helpers build the bundle and
 * look up a pid in a scan. Between them the test waits until the child's command line can be read,
 * so both checks look at a process that is already running the copy.
 */
#include "platform/ProcessList.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;

// A bundle whose executable (a copy of `sleep`) every user may run.
QString makeOpenBundle(const QTemporaryDir& dir)
{
    const QString bundle = dir.path() + QStringLiteral("/Engine.app");
    QDir().mkpath(bundle + QStringLiteral("/Contents/MacOS"));
    const QString executable = bundle + QStringLiteral("/Contents/MacOS/engine");
    QFile::copy(QStringLiteral("/bin/sleep"), executable);
    // QTemporaryDir creates its directory for the owner alone, so each level down to the
    // executable is opened to other users; with one level closed, the child under the other uid
    // could not start the program.
    for (const QString& path : {dir.path(), bundle, bundle + QStringLiteral("/Contents"), bundle + QStringLiteral("/Contents/MacOS")})
        QFile::setPermissions(path, QFileDevice::Permissions(0x7755));
    QFile::setPermissions(executable, QFileDevice::Permissions(0x7755));
    return bundle;
}

bool listedWithBundle(int pid, const QString& bundle)
{
    platform::ProcessScanner scanner;
    for (const platform::ProcessInfo& process : scanner.scan())
        if (process.pid == pid)
            return process.bundlePath == bundle;
    return false;
}

} // namespace

// Another local user's process may run a copy of our profile app, or name it
// in its command line: it is never one of our running applications.
TEST(ProcessList, OnlyTheUsersOwnProcessesAreApplications)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to start a process as another user";
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/corvelle-owner-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    const QString bundle = makeOpenBundle(dir);
    const QString executable = bundle + QStringLiteral("/Contents/MacOS/engine");

    for (const bool otherUser : {false, true}) {
        QProcess process;
        process.setProgram(executable);
        process.setArguments({QStringLiteral("30")});
        process.setChildProcessModifier([otherUser] {
            // The group has to change first, because setgid is refused once setuid has given up
            // root. On failure _exit ends the child before it can run the program as root.
            if (otherUser && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
                ::_exit(126);
        });
        process.start();
        ASSERT_TRUE(process.waitForStarted());
        const int pid = int(process.processId());
        ASSERT_TRUE(QTest::qWaitFor([&] { return platform::processArguments(pid).value(0) == executable; }, 5000));
        EXPECT_EQ(listedWithBundle(pid, bundle), !otherUser) << "another user: " << otherUser;
        EXPECT_EQ(platform::describeProcess(pid).has_value(), !otherUser) << "another user: " << otherUser;
        process.kill();
        process.waitForFinished(5000);
    }
}

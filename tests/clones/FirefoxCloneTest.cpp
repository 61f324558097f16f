// A profile app built from the firefox-esr bundle wrapper starts a real
// Firefox on its profile (headless, throwaway HOME, no session bus).
#include "clones/CloneFixtures.h"
#include "clones/QLRCloneBuilder.h"
#include "platform/ContainedFiles.h"
#include "support/BrowserBundles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace clonetest;

namespace {

// The pid holding the fcntl write lock on the file, 0 when none does.
pid_t lockHolder(const QString& path)
{
    // A file that cannot be opened counts as not held, so polling can begin before Firefox has
    // created its lock file.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return 0;
    struct flock query {};
    // F_GETLK asks whether this write lock could be placed and places nothing. The zeroed start
    // and length, with SEEK_SET, cover the whole file, so a lock on any byte of it is reported.
    query.l_type = F_WRLCK;
    query.l_whence = SEEK_SET;
    const int rc = ::fcntl(fd, F_GETLK, &query);
    ::close(fd);
    // With no conflict the kernel sets l_type to F_UNLCK; otherwise l_pid names the holder. A
    // process's own locks do not count as conflicts, so this works only from outside Firefox.
    return rc == 0 && query.l_type != F_UNLCK ? query.l_pid : 0;
}

} // namespace

TEST(FirefoxClone, OpensRealFirefoxOnTheProfile)
{
    Sandbox sandbox;
    const auto bundle = BrowserBundles::makeFirefox(sandbox.applications());
    if (!bundle)
        GTEST_SKIP() << "firefox-esr is not installed";
    const QString wrapper = bundle->path;
    // The space and the accented letter make the path depend on correct quoting all the way
    // through the launcher script.
    const QString profile = sandbox.root() + QStringLiteral("/profiles/Work Été");
    QDir().mkpath(profile);
    QDir().mkpath(sandbox.root() + QStringLiteral("/tmp"));

    Error error;
    const auto clone = QLRCloneBuilder::cloneForSourceApp(
        wrapper, QStringLiteral("Firefox"), QStringLiteral("Work Été"), std::nullopt, QColor(0xE6, 0x7E, 0x22),
        QStringLiteral("\U0001F98A"), QString(), QString(), QStringLiteral("-no-remote --profile '%1'").arg(profile),
        &error);
    ASSERT_TRUE(clone) << qPrintable(error.message);

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // These would lead Firefox to folders or a display outside the sandbox. Without the XDG
    // folders, the defaults fall under the HOME set below.
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "DISPLAY",
                             "WAYLAND_DISPLAY", "MOZ_NO_REMOTE"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("HOME"), sandbox.home());
    env.insert(QStringLiteral("TMPDIR"), sandbox.root() + QStringLiteral("/tmp"));
    env.insert(QStringLiteral("MOZ_HEADLESS"), QStringLiteral("1"));
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("PATH"), binaryDir() + QStringLiteral("/bin:") + env.value(QStringLiteral("PATH")));

    QProcess launcher;
    launcher.setProcessEnvironment(env);
    // Nothing reads the output here, and a full pipe would block Firefox while the loop below
    // sleeps.
    launcher.setStandardOutputFile(QProcess::nullDevice());
    launcher.setStandardErrorFile(QProcess::nullDevice());
    launcher.start(QStringLiteral("/bin/sh"), {*clone + QStringLiteral("/Contents/MacOS/corvelle-launch")});
    ASSERT_TRUE(launcher.waitForStarted());
    // Kept now because processId() returns 0 once the process has ended.
    const pid_t pid = pid_t(launcher.processId());

    QDeadlineTimer deadline(60000);
    pid_t holder = 0;
    while (!deadline.hasExpired() && launcher.state() == QProcess::Running) {
        holder = lockHolder(profile + QStringLiteral("/.parentlock"));
        if (holder)
            break;
        QThread::msleep(100);
    }
    // The launcher became Firefox (exec): same pid, the clone's own executable.
    const QString exe = platform::realPath(QStringLiteral("/proc/%1/exe").arg(pid)).value_or(QString());
    ::kill(pid, SIGTERM);
    // The executable link had to be read before the signal, since it goes with the process. This
    // wait gives Firefox time to exit and release the lock checked last.
    launcher.waitForFinished(20000);
    EXPECT_EQ(holder, pid);
    // The two fallbacks differ, so two paths that both fail to resolve do not compare equal.
    EXPECT_EQ(exe, platform::realPath(*clone + QStringLiteral("/Contents/MacOS/firefox-esr")).value_or(QStringLiteral("?")));
    EXPECT_EQ(lockHolder(profile + QStringLiteral("/.parentlock")), 0);
}

#include "platform/LinkChannel.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

using platform::LinkChannel;

namespace {

QString privateRuntimeFolder(Sandbox& sandbox)
{
    const QString runtime = sandbox.root() + QStringLiteral("/run");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    sandbox.setEnv("XDG_RUNTIME_DIR", runtime);
    return runtime;
}

} // namespace

// xdg-open URL from a terminal, with the program not running: the light
// launcher starts the program and ends once the program holds the link,
// while the program runs on in a session of its own.
TEST(LinkLauncherStart, ReturnsOnceTheProgramHoldsTheLinkAndLeavesItRunning)
{
    Sandbox sandbox;
    const QString runtime = privateRuntimeFolder(sandbox);
    sandbox.setEnv("QT_QPA_PLATFORM", QStringLiteral("offscreen"));
    sandbox.setEnv("DBUS_SESSION_BUS_ADDRESS", QStringLiteral("disabled:"));

    QProcess launcher;
    launcher.start(QStringLiteral(CORVELLE_BINARY_DIR) + QStringLiteral("/corvelle-link"),
                   {QStringLiteral("https://example.org/first")});
    const bool returned = launcher.waitForFinished(90000);
    if (!returned)
        launcher.kill();
    ASSERT_TRUE(returned) << "the launcher stays for as long as the program runs";
    EXPECT_EQ(launcher.exitCode(), 0) << launcher.readAllStandardError().toStdString();

    const QStringList locks = QDir(runtime).entryList({QStringLiteral("*.sock.lock")}, QDir::Files | QDir::Hidden);
    ASSERT_EQ(locks.size(), 1) << "the program holds the channel";
    QFile lockFile(runtime + QLatin1Char('/') + locks.first());
    ASSERT_TRUE(lockFile.open(QIODevice::ReadOnly));
    const pid_t pid = pid_t(lockFile.readLine().trimmed().toInt());
    ASSERT_GT(pid, 0);
    EXPECT_EQ(::kill(pid, 0), 0) << "the program runs on";
    EXPECT_EQ(::getsid(pid), pid) << "in a session of its own";

    const QString socket = runtime + QLatin1Char('/') + locks.first().chopped(int(qstrlen(".lock")));
    EXPECT_TRUE(LinkChannel::send(socket, {QStringLiteral("https://example.org/second")}, 3000))
        << "a later link goes straight to it";

    // Stopped once it has set itself up, it takes its socket and lock along.
    QTest::qWait(1000);
    ::kill(pid, SIGTERM);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFile::exists(lockFile.fileName()); }, 30000));
    if (QFile::exists(lockFile.fileName()))
        ::kill(pid, SIGKILL);
}

// A program that ends before it takes the links: the launcher says so and
// fails, rather than reporting links as delivered.
TEST(LinkLauncherStart, AProgramThatEndsFirstIsReportedAsAFailure)
{
    Sandbox sandbox;
    privateRuntimeFolder(sandbox);
    const QString folder = sandbox.root() + QStringLiteral("/bin");
    QDir().mkpath(folder);
    ASSERT_TRUE(QFile::copy(QStringLiteral(CORVELLE_BINARY_DIR) + QStringLiteral("/corvelle-link"),
                            folder + QStringLiteral("/corvelle-link")));
    Sandbox::writeFile(folder + QStringLiteral("/corvelle"), "#!/bin/sh\nexit 3\n");
    QFile::setPermissions(folder + QStringLiteral("/corvelle"), QFile::ReadOwner | QFile::ExeOwner);

    QProcess launcher;
    launcher.start(folder + QStringLiteral("/corvelle-link"), {QStringLiteral("https://example.org/")});
    ASSERT_TRUE(launcher.waitForFinished(30000));
    EXPECT_EQ(launcher.exitCode(), 1);
    EXPECT_TRUE(launcher.readAllStandardError().contains("code 3"));
}

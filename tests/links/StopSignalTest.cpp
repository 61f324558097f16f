#include "support/Sandbox.h"

#include <QDir>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

// Stopped by the system (SIGTERM) or from a terminal (SIGINT), the program
// ends as "Quit" ends it: cleanly, taking its link socket and lock file along,
// so nothing stale is left for the next start.
TEST(StopSignal, TheProgramRemovesItsLinkSocketAndLock)
{
    for (const int signal : {SIGTERM, SIGINT}) {
        Sandbox sandbox;
        const QString runtime = sandbox.root() + QStringLiteral("/run");
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        sandbox.setEnv("XDG_RUNTIME_DIR", runtime);
        sandbox.setEnv("QT_QPA_PLATFORM", QStringLiteral("offscreen"));
        sandbox.setEnv("DBUS_SESSION_BUS_ADDRESS", QStringLiteral("disabled:"));

        QProcess program;
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(QStringLiteral(CORVELLE_BINARY_DIR) + QStringLiteral("/corvelle"), QStringList());
        ASSERT_TRUE(program.waitForStarted());
        const auto files = [&] { return QDir(runtime).entryList(QDir::Files | QDir::System | QDir::Hidden); };
        // The socket exists once the program listens, after its start-up.
        ASSERT_TRUE(QTest::qWaitFor([&] { return files().filter(QStringLiteral(".sock")).size() == 2; }, 60000))
            << files().join(QLatin1Char(' ')).toStdString();
        QTest::qWait(500); // past the delegate's registration on the event loop

        ::kill(pid_t(program.processId()), signal);
        ASSERT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << "signal " << signal;
        EXPECT_EQ(program.exitCode(), 0) << "signal " << signal;
        EXPECT_EQ(files(), QStringList()) << "signal " << signal;
    }
}

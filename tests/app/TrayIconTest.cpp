#include "FakeStatusNotifierWatcher.h"
#include "support/PrivateDisplay.h"
#include "support/Sandbox.h"
#include "support/SessionBus.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

// The whole program on a display and a session bus of its own, with no tray
// host at first: the icon must appear when a host registers later, and go
// when the host goes.
TEST(TrayIcon, AppearsWhenATrayHostRegistersAfterTheStartAndGoesWithIt)
{
    Sandbox sandbox;
    PrivateDisplay display;
    SessionBus bus;
    ASSERT_TRUE(display.isRunning());
    ASSERT_TRUE(bus.isRunning());
    QDBusConnection connection = QDBusConnection::connectToBus(bus.address(), QStringLiteral("tray-test"));
    ASSERT_TRUE(connection.isConnected());

    const QString runtime = sandbox.root() + QStringLiteral("/run");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display.name());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "WAYLAND_DISPLAY"})
        environment.remove(QString::fromLatin1(name));

    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::SeparateChannels);
    program.start(QStringLiteral(CORVELLE_BINARY_DIR) + QStringLiteral("/corvelle"), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    QByteArray log;
    const auto logSays = [&](const char* text) {
        log += program.readAllStandardError();
        return log.contains(text);
    };
    // Started without a host: it says so once and runs on.
    ASSERT_TRUE(QTest::qWaitFor([&] { return logSays("aucune zone de notification"); }, 60000)) << log.constData();
    ASSERT_TRUE(QTest::qWaitFor([&] { return logSays("famille(s)"); }, 60000)) << log.constData();

    FakeStatusNotifierWatcher watcher(connection);
    ASSERT_TRUE(watcher.appear());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !watcher.registeredStatusNotifierItems().isEmpty(); }, 30000))
        << "no icon offered to the host that appeared; log: " << log.constData();
    const QString item = watcher.registeredStatusNotifierItems().constFirst();
    EXPECT_TRUE(connection.interface()->isServiceRegistered(item));

    watcher.disappear();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !connection.interface()->isServiceRegistered(item).value(); }, 30000))
        << "the icon outlived its host";
    EXPECT_EQ(program.state(), QProcess::Running) << "the program runs on without a host";

    // A host coming back gets the icon again.
    ASSERT_TRUE(watcher.appear());
    EXPECT_TRUE(QTest::qWaitFor([&] { return watcher.registeredStatusNotifierItems().size() >= 2; }, 30000));

    logSays("");
    EXPECT_EQ(log.count("aucune zone de notification"), 1) << log.constData();
    program.terminate();
    if (!program.waitForFinished(10000)) {
        program.kill();
        program.waitForFinished(5000);
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("tray-test"));
}

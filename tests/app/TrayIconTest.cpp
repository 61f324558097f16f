#include "FakeStatusNotifierWatcher.h"
#include "support/PrivateDisplay.h"
#include "support/Sandbox.h"
#include "support/SessionBus.h"

#include <QDBusConnectionInterface>
#include <QDir>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The program's environment on the test's display and bus, in the sandbox.
QProcessEnvironment programEnvironment(const Sandbox& sandbox, const PrivateDisplay& display, const SessionBus& bus)
{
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
    return environment;
}

void stop(QProcess& program)
{
    program.terminate();
    if (!program.waitForFinished(10000)) {
        program.kill();
        program.waitForFinished(5000);
    }
}

} // namespace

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

    QProcess program;
    program.setProcessEnvironment(programEnvironment(sandbox, display, bus));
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
    stop(program);
    QDBusConnection::disconnectFromBus(QStringLiteral("tray-test"));
}

// A StatusNotifier host forwards the clicks on the icon: Activate (left click)
// and ContextMenu (right click) open the program's own menu, as a click on
// the menu-bar item does; SecondaryActivate (middle click) opens nothing.
// Whether the menu is on screen is read from the layout the program writes
// for the journeys (CORVELLE_E2E_LAYOUT).
TEST(TrayIcon, StatusNotifierClicksOpenTheMenu)
{
    Sandbox sandbox;
    PrivateDisplay display;
    SessionBus bus;
    ASSERT_TRUE(display.isRunning());
    ASSERT_TRUE(bus.isRunning());
    QDBusConnection connection = QDBusConnection::connectToBus(bus.address(), QStringLiteral("tray-clicks"));
    ASSERT_TRUE(connection.isConnected());
    FakeStatusNotifierWatcher watcher(connection);
    ASSERT_TRUE(watcher.appear());

    const QString layout = sandbox.root() + QStringLiteral("/layout.tsv");
    QProcessEnvironment environment = programEnvironment(sandbox, display, bus);
    environment.insert(QStringLiteral("CORVELLE_E2E_LAYOUT"), layout);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(CORVELLE_BINARY_DIR) + QStringLiteral("/corvelle"), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !watcher.registeredStatusNotifierItems().isEmpty(); }, 60000))
        << "no icon offered to the host";
    const QString item = watcher.registeredStatusNotifierItems().constFirst();
    const auto menuShown = [&] { return Sandbox::readFile(layout).contains("\tQMenu\t"); };
    const auto click = [&](const char* method, QList<QVariant> arguments) {
        QDBusMessage call = QDBusMessage::createMethodCall(item, QStringLiteral("/StatusNotifierItem"),
                                                           QStringLiteral("org.kde.StatusNotifierItem"),
                                                           QLatin1String(method));
        call.setArguments(arguments);
        const QDBusMessage reply = connection.call(call, QDBus::Block, 10000);
        EXPECT_NE(reply.type(), QDBusMessage::ErrorMessage) << method << ": " << reply.errorMessage().toStdString();
    };
    // The main window is up (and written down) before any click.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Sandbox::readFile(layout).contains("\tMainWindow\t"); }, 60000));

    // Escape closes the menu, for the next click.
    const auto closeMenu = [&] {
        QProcess key;
        key.setProcessEnvironment(environment);
        key.start(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Escape")});
        key.waitForFinished(10000);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !menuShown(); }, 10000)) << "the menu did not close";
    };

    click("SecondaryActivate", {20, 20});
    QTest::qWait(1500);
    EXPECT_FALSE(menuShown()) << "a middle click opened the menu";
    if (menuShown())
        closeMenu();

    struct Case {
        const char* method;
        const char* what;
    };
    for (const Case& c : {Case{"Activate", "left click"}, Case{"ContextMenu", "right click"}}) {
        SCOPED_TRACE(c.what);
        click(c.method, {20, 20});
        EXPECT_TRUE(QTest::qWaitFor(menuShown, 10000)) << "no menu after a " << c.what;
        // The main window stays where it was.
        EXPECT_TRUE(Sandbox::readFile(layout).contains("\tMainWindow\t"));
        closeMenu();
    }
    stop(program);
    QDBusConnection::disconnectFromBus(QStringLiteral("tray-clicks"));
}

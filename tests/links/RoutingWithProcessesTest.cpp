#include "clones/QLRCloneBuilder.h"
#include "model/AppState.h"
#include "model/QLR.h"
#include "platform/SerialQueue.h"
#include "platform/Workspace.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString fakeEngine()
{
    return QStringLiteral(CORVELLE_BINARY_DIR) + QStringLiteral("/tests/fake_engine");
}

// The fake engine's log, one entry per start: its arguments.
QStringList engineStarts(const QString& log)
{
    return QString::fromUtf8(Sandbox::readFile(log)).split(QStringLiteral("--\n"), Qt::SkipEmptyParts);
}

// The start that carried `link`, if any.
QString startWith(const QString& log, const QString& link)
{
    for (const QString& start : engineStarts(log))
        if (start.split(QLatin1Char('\n')).contains(link))
            return start;
    return QString();
}

} // namespace

// The whole road with real processes: profile apps built by the program and
// started through the open tool, a shortcut of the official application, the
// workspace's view of running processes, and delivery to the running engine.
TEST(LinkRoutingWithProcesses, OnlyProfileAppsCountAndTheLinkReachesTheirEngine)
{
    Sandbox sandbox;
    sandbox.addBundle(QStringLiteral("Firefox"), QStringLiteral("firefox"), QStringLiteral("1.0"), fakeEngine());
    const QString log = sandbox.root() + QStringLiteral("/engine.log");
    sandbox.setEnv("FAKE_ENGINE_LOG", log);
    const QString firefoxDir = sandbox.firefoxProfiles();
    Sandbox::writeProfilesIni(firefoxDir + QStringLiteral("/profiles.ini"), {"Home", "Work"});
    platform::Workspace::shared().setScanInterval(100);

    AppState state;
    state.cloneQueue().waitUntilIdle(); // the start-up prepares both profile apps
    QCoreApplication::processEvents();
    const QString homeApp = QLRCloneBuilder::clonePathForAppLabel(QStringLiteral("Firefox"), QStringLiteral("Home"));
    const QString workApp = QLRCloneBuilder::clonePathForAppLabel(QStringLiteral("Firefox"), QStringLiteral("Work"));
    ASSERT_TRUE(QFileInfo::exists(homeApp) && QFileInfo::exists(workApp));

    // Work runs as a profile app, Home only as a shortcut of the official application.
    QLR::launchCloneApp(workApp);
    state.launchOfficialApp(QStringLiteral("Home"));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return state.runningProfiles() == QSet<QString>{QStringLiteral("Work")}
            && state.officialRunningProfiles() == QSet<QString>{QStringLiteral("Home")};
    }, 10000));

    const QString first = QStringLiteral("http://127.0.0.1:9/first");
    state.route(QUrl(first));
    EXPECT_TRUE(state.urlPickerProfiles().isEmpty()) << "the shortcut does not count as open";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !startWith(log, first).isEmpty(); }, 10000));
    EXPECT_TRUE(startWith(log, first).contains(QStringLiteral(".Work\n"))) << startWith(log, first).toStdString();
    EXPECT_FALSE(startWith(log, first).contains(QStringLiteral(".Home\n")));

    // With both profile apps running the link waits for the choice, then goes where chosen.
    state.stopOfficialApp(QStringLiteral("Home"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return state.officialRunningProfiles().isEmpty(); }, 10000));
    QLR::launchCloneApp(homeApp);
    ASSERT_TRUE(QTest::qWaitFor([&] { return state.runningProfiles().size() == 2; }, 10000));
    const QString second = QStringLiteral("http://127.0.0.1:9/second");
    state.route(QUrl(second));
    EXPECT_EQ(state.urlPickerProfiles(), (QStringList{"Home", "Work"}));
    EXPECT_TRUE(startWith(log, second).isEmpty());
    state.chooseURLProfile(QStringLiteral("Home"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !startWith(log, second).isEmpty(); }, 10000));
    const QString delivered = startWith(log, second);
    EXPECT_TRUE(delivered.contains(QStringLiteral(".Home\n"))) << delivered.toStdString();
    EXPECT_FALSE(delivered.contains(QStringLiteral(".Work\n"))) << delivered.toStdString();

    for (const char* name : {"Home", "Work"})
        if (const auto app = state.runningClone(QString::fromLatin1(name)))
            app->terminate();
    QTest::qWaitFor([&] { return state.runningProfiles().isEmpty(); }, 10000);
    platform::Workspace::shared().setScanInterval(1000);
}

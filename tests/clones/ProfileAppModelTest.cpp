/*
 * Runs AppState in a sandbox with fake browsers and checks when profile apps are built, left
 * alone, removed or opened, and when the access alert appears. Builds run on the state's clone
 * queue and their results arrive through the main thread's events, so a test has to drain both
 * before it looks. Outcomes are read from the generatingChanged signal and from the keys in each
 * bundle's Info.plist. The clone timings and the alert presenter are static, so tests that change
 * them put them back at their end.
 */
#include "clones/CloneFixtures.h"
#include "clones/QLRCloneBuilder.h"
#include "model/AppState.h"
#include "model/QLR.h"
#include "model/QLRProfileColors.h"
#include "model/RunningClones.h"
#include "platform/PropertyList.h"
#include "platform/SerialQueue.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"
#include "support/Sandbox.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QString fakeEngine()
{
    return QStringLiteral(CORVELLE_BINARY_DIR) + QStringLiteral("/tests/fake_engine");
}

// The id must be one that AppFamilies knows, because the result is dereferenced without a check.
const AppFamily& family(const char* id)
{
    return *AppFamilies::byId(QString::fromLatin1(id));
}

// A missing or unreadable plist gives an empty map, so a lookup in it yields an empty string and
// the comparison fails instead of crashing.
QVariantMap infoOf(const QString& bundle)
{
    return platform::readPropertyListFile(bundle + QStringLiteral("/Contents/Info.plist")).value_or(QVariant()).toMap();
}

QString clonePath(const QString& label, const QString& profile)
{
    return QLRCloneBuilder::clonePathForAppLabel(label, profile);
}

// Lets queued clone work finish and its results reach the main thread.
void settle(AppState& state)
{
    // The queue is drained first so that its results are already posted when events are processed.
    // Handling them may queue more work, hence the repeated rounds. Delayed requests are not
    // waited for: a test has to let their timer run out before calling this.
    for (int i = 0; i < 3; ++i) {
        state.cloneQueue().waitUntilIdle();
        QCoreApplication::processEvents();
    }
}

void setVersion(const QString& bundle, const QString& version)
{
    // The whole plist is read and written back, so the bundle keeps its identifier, executable and
    // other keys.
    QVariantMap info = infoOf(bundle);
    info.insert(QStringLiteral("CFBundleShortVersionString"), version);
    platform::writePropertyListFile(bundle + QStringLiteral("/Contents/Info.plist"), info);
}

// Brave installed with the fake engine, and profiles with data folders.
struct BraveWorld {
    // Tests create this before their AppState, so the state is destroyed first, while the sandbox
    // still exists.
    Sandbox sandbox;
    QString source;
    explicit BraveWorld(const QStringList& profiles)
    {
        source = sandbox.addBundle(QStringLiteral("Brave Browser"), QStringLiteral("brave"), QStringLiteral("1.0"), fakeEngine());
        // A Brave profile exists by having a data folder, so these must be there before an
        // AppState reads the list.
        for (const QString& name : profiles)
            QDir().mkpath(family("brave").userDataDir(name));
        // Delays in milliseconds, short enough for the tests' 400 ms waits to outlast the first
        // one.
        AppState::setCloneTimingForTesting(150, 300);
    }
    ~BraveWorld() { AppState::setCloneTimingForTesting(1000, 8000); }
};

} // namespace

TEST(ProfileAppModel, StartUpRemovesOrphansFirstThenPreparesEveryProfile)
{
    BraveWorld world({"A", "B", "C", "D"});
    // A profile app of a profile that no longer exists, and one we did not make.
    QDir().mkpath(clonePath("Brave", "Gone") + QStringLiteral("/Contents"));
    // The identity is the app label, a tab and the profile name. No data folder was made for Gone,
    // which makes this bundle an orphan.
    platform::writePropertyListFile(clonePath("Brave", "Gone") + QStringLiteral("/Contents/Info.plist"),
                                    QVariantMap{{QStringLiteral("QLRProfile"), QStringLiteral("Brave\tGone")}});
    const QString foreign = QLRCloneBuilder::clonesDirectory() + QStringLiteral("/Mine.app");
    // This bundle gets no Info.plist, so it carries no identity at all.
    QDir().mkpath(foreign + QStringLiteral("/Contents"));

    AppState state;
    // The set is already full when the constructor returns, before any event has been processed.
    EXPECT_EQ(state.generating(), (QSet<QString>{"A", "B", "C", "D"}));
    settle(state);
    EXPECT_TRUE(state.generating().isEmpty());
    for (const char* name : {"A", "B", "C", "D"})
        EXPECT_EQ(infoOf(clonePath("Brave", name)).value(QStringLiteral("QLRProfile")).toString(),
                  QStringLiteral("Brave\t") + QString::fromLatin1(name));
    EXPECT_FALSE(QFile::exists(clonePath("Brave", "Gone")));
    EXPECT_TRUE(QFile::exists(foreign)) << "a bundle without our identity key is spared";
}

TEST(ProfileAppModel, PreparingManyProfilesChangesGeneratingOnceInAndOnceForTheEndsTakenTogether)
{
    QStringList names;
    for (int i = 0; i < 24; ++i)
        names << QStringLiteral("P%1").arg(i);
    BraveWorld world(names);
    AppState state;
    EXPECT_EQ(state.generating(), QSet<QString>(names.cbegin(), names.cend()));
    settle(state);

    // A new preparation: every profile in at once; builds that all end before
    // the main thread looks leave together.
    QSignalSpy generating(&state, &AppState::generatingChanged);
    state.preparerLesApps();
    EXPECT_EQ(generating.count(), 1);
    EXPECT_EQ(state.generating().size(), names.size());
    // settle() is not used here, because the whole queue must be empty before the main thread gets
    // its single pass. The 24 ends then arrive together and give one signal, for a total of 2,
    // where handling them one by one would give 25.
    state.cloneQueue().waitUntilIdle();
    QCoreApplication::processEvents();
    EXPECT_EQ(generating.count(), 2);
    EXPECT_TRUE(state.generating().isEmpty());
    for (const QString& name : names)
        EXPECT_TRUE(QFile::exists(clonePath(QStringLiteral("Brave"), name))) << qPrintable(name);
}

TEST(ProfileAppModel, AppearanceChangesAreDebouncedToOneBuildOfTheLastProfile)
{
    BraveWorld world({"A", "B"});
    AppState state;
    settle(state);
    // The colours go straight to the store before the spy exists, so they add no signal. They are
    // needed because a nickname change on a profile without a colour starts no build, as the last
    // part shows.
    QLRProfileColors::setColor(QColor(Qt::red), family("brave").storageKey("A"));
    QLRProfileColors::setColor(QColor(Qt::blue), family("brave").storageKey("B"));

    QSignalSpy generating(&state, &AppState::generatingChanged);
    state.setEmoji(QStringLiteral("🐙"), QStringLiteral("A"));
    state.setEmoji(QStringLiteral("🦊"), QStringLiteral("A"));
    state.setEmoji(QStringLiteral("🐝"), QStringLiteral("A"));
    // qWait processes events, so the 150 ms delay can run out here. Each new request restarts it,
    // which leaves the third emoji as the one that gets built.
    QTest::qWait(400);
    settle(state);
    EXPECT_EQ(generating.count(), 2) << "one build: in, then out of generating";
    EXPECT_EQ(infoOf(clonePath("Brave", "A")).value(QStringLiteral("QLREmoji")).toString(), QStringLiteral("🐝"));

    generating.clear();
    state.setColor(QColor(Qt::green), QStringLiteral("A"));
    // 50 ms is well within the 150 ms delay, so A's request is still pending when B's arrives.
    // There is one pending request for all profiles, not one for each.
    QTest::qWait(50);
    state.setPseudo(QStringLiteral("Bee"), QStringLiteral("B"));
    QTest::qWait(400);
    settle(state);
    EXPECT_EQ(generating.count(), 2);
    EXPECT_EQ(infoOf(clonePath("Brave", "B")).value(QStringLiteral("QLRBanner")).toString(), QStringLiteral("Bee"));
    EXPECT_NE(infoOf(clonePath("Brave", "A")).value(QStringLiteral("QLRColor")).toString(), QStringLiteral("#00FF00"))
        << "A's request was replaced by B's";

    // Without a colour, a nickname change leaves nothing pending.
    QDir().mkpath(family("brave").userDataDir(QStringLiteral("C")));
    state.reload();
    // Cleared after the reload, so that signals caused by finding the new profile are not counted
    // against the nickname change.
    generating.clear();
    state.setPseudo(QStringLiteral("Sea"), QStringLiteral("C"));
    QTest::qWait(400);
    settle(state);
    EXPECT_EQ(generating.count(), 0);
}

TEST(ProfileAppModel, SourceUpdatesRebuildIdleCloneAndWaitForRunningOnes)
{
    BraveWorld world({"A", "B"});
    QLRProfileColors::setColor(QColor(Qt::red), family("brave").storageKey("A"));
    QLRProfileColors::setColor(QColor(Qt::blue), family("brave").storageKey("B"));
    AppState state;
    settle(state);
    EXPECT_EQ(infoOf(clonePath("Brave", "A")).value(QStringLiteral("QLRSourceVersion")).toString(), QStringLiteral("1.0"));

    // Nothing changed: nothing happens.
    QSignalSpy generating(&state, &AppState::generatingChanged);
    // This is the baseline for the rest of the test: with versions equal, a refresh must not even
    // mark a profile as generating.
    state.refreshClonesIfSourceUpdated();
    settle(state);
    EXPECT_EQ(generating.count(), 0);

    // B's profile app runs while the source is updated.
    std::optional<platform::RunningApplication> runningB;
    platform::Workspace::shared().openApplication(clonePath("Brave", "B"), {},
        [&](std::optional<platform::RunningApplication> app, std::optional<Error>) { runningB = app; });
    // The callback's answer and the state's own view of running apps arrive separately. Both are
    // awaited, since the refresh below must already see B as running.
    ASSERT_TRUE(clonetest::eventually([&] { return runningB.has_value(); }, 5000));
    ASSERT_TRUE(clonetest::eventually([&] { return state.runningClone(QStringLiteral("B")).has_value(); }, 5000));

    setVersion(world.source, QStringLiteral("2.0"));
    // Emitted by hand in place of a real window activation; the state reacts to this signal by
    // comparing source versions.
    emit platform::Workspace::shared().applicationDidBecomeActive();
    settle(state);
    EXPECT_EQ(infoOf(clonePath("Brave", "A")).value(QStringLiteral("QLRSourceVersion")).toString(), QStringLiteral("2.0"));
    EXPECT_EQ(infoOf(clonePath("Brave", "B")).value(QStringLiteral("QLRSourceVersion")).toString(), QStringLiteral("1.0"))
        << "a running profile app is left alone";
    // The recorded version must not move to 2.0 while B is still built from 1.0. It moves once B
    // has been rebuilt, as checked below.
    EXPECT_FALSE(state.lastSourceVersions().value(QStringLiteral("brave")).startsWith(QStringLiteral("Brave Browser 2.0 (")));

    // When it quits, the termination inside the clones folder brings it up to date.
    runningB->terminate();
    // terminate() only asks the process to quit, so the test waits until the state no longer sees
    // it.
    ASSERT_TRUE(clonetest::eventually([&] { return !state.runningClone(QStringLiteral("B")).has_value(); }, 5000));
    settle(state);
    // The rebuild starts from the termination notice, which may come after settle() has returned,
    // so the result is polled.
    EXPECT_TRUE(clonetest::eventually([&] {
        return infoOf(clonePath("Brave", "B")).value(QStringLiteral("QLRSourceVersion")).toString() == QStringLiteral("2.0");
    }, 5000));
    EXPECT_TRUE(clonetest::eventually([&] {
        return state.lastSourceVersions().value(QStringLiteral("brave")).startsWith(QStringLiteral("Brave Browser 2.0 ("));
    }, 5000));

    // A package upgrade seen while the program stays in the tray does the same.
    setVersion(world.source, QStringLiteral("3.0"));
    emit platform::Workspace::shared().installedApplicationsChanged();
    settle(state);
    EXPECT_EQ(infoOf(clonePath("Brave", "A")).value(QStringLiteral("QLRSourceVersion")).toString(), QStringLiteral("3.0"));
}

TEST(ProfileAppModel, LaunchOpensTheProfileAppOrFallsBackToTheShortcut)
{
    BraveWorld world({"A"});
    AppState state;
    settle(state);

    std::optional<bool> opened;
    int calls = 0;
    // The counter shows that each launch answers exactly once: three launches must end with three
    // calls.
    state.launch(QStringLiteral("A"), QStringLiteral("fallback"), [&](bool ok) { opened = ok; ++calls; });
    // Even a profile app that start-up has just built is marked as generating as soon as launch is
    // called.
    EXPECT_TRUE(state.generating().contains(QStringLiteral("A")));
    ASSERT_TRUE(clonetest::eventually([&] { return opened.has_value(); }, 10000));
    EXPECT_TRUE(*opened);
    ASSERT_TRUE(clonetest::eventually([&] { return state.runningClone(QStringLiteral("A")).has_value(); }, 5000));
    EXPECT_EQ(platform::UserDefaults::standard().string(QStringLiteral("lastProfile")), QStringLiteral("A"));

    // Already open: brought forward, no build.
    QSignalSpy generating(&state, &AppState::generatingChanged);
    // Emptied so that the next check cannot pass on the first launch's answer.
    opened.reset();
    state.launch(QStringLiteral("A"), QStringLiteral("fallback"), [&](bool ok) { opened = ok; ++calls; });
    // No events are processed in between, so for an app that is already open the callback has to
    // run before launch returns.
    EXPECT_EQ(opened, true);
    EXPECT_EQ(generating.count(), 0);
    state.runningClone(QStringLiteral("A"))->terminate();
    // The app must be gone before the failing build is tried, or launch would bring it forward
    // again without building.
    ASSERT_TRUE(clonetest::eventually([&] { return !state.runningClone(QStringLiteral("A")).has_value(); }, 5000));

    // A build that fails (here its icon tool) from a source that still runs:
    // the caller's message, then the official application on the profile.
    clonetest::ToolsFolder tools(world.sandbox);
    tools.script(QStringLiteral("iconutil"), "exit 1");
    QLRProfileColors::setColor(QColor(Qt::red), family("brave").storageKey("A")); // the clone is out of date
    opened.reset();
    state.launch(QStringLiteral("A"), QStringLiteral("Colored launcher unavailable"), [&](bool ok) { opened = ok; ++calls; });
    ASSERT_TRUE(clonetest::eventually([&] { return opened.has_value(); }, 10000));
    // The answer is about the profile app, so it is false even though the official application
    // gets started.
    EXPECT_FALSE(*opened);
    EXPECT_EQ(state.errorMessage(), QStringLiteral("Colored launcher unavailable"));
    EXPECT_EQ(calls, 3);
    auto officialRuns = [&] {
        for (const platform::RunningApplication& app : platform::Workspace::shared().runningApplications())
            if (app.bundlePath == world.source)
                return true;
        return false;
    };
    ASSERT_TRUE(clonetest::eventually([&] { return officialRuns(); }, 5000));
    // Everything started from the sandbox is told to quit, both the official application and any
    // profile app.
    for (const platform::RunningApplication& app : platform::Workspace::shared().runningApplications())
        if (app.bundlePath.startsWith(world.sandbox.root()))
            app.terminate();
}

TEST(ProfileAppModel, AccessAlertOnlyForARunningProfileAppThatNeverTookItsProfileAndOneAtATime)
{
    Sandbox sandbox;
    sandbox.addBundle(QStringLiteral("Firefox"), QStringLiteral("firefox"), QStringLiteral("1.0"), fakeEngine());
    Sandbox::writeProfilesIni(family("firefox").profilesIniPath(), {"a", "b"});
    // The second value is the delay before a profile check, here 100 ms. The waits below are
    // chosen against it.
    AppState::setCloneTimingForTesting(150, 100);
    int alerts = 0;
    // The presenter holds a reference to the local counter, so it has to be removed before this
    // function returns.
    AppState::setAccessAlertPresenter([&](const QString& title, const QString& body, const QString& show,
                                          const QString& later) {
        ++alerts;
        EXPECT_EQ(title, QStringLiteral("Autorisation nécessaire pour ce profil"));
        // This desktop's wording: the folder's permissions, not a macOS setting.
        EXPECT_FALSE(body.contains(QStringLiteral("macOS"))) << body.toStdString();
        EXPECT_EQ(show, QStringLiteral("Montrer le dossier du profil"));
        EXPECT_EQ(later, QStringLiteral("Plus tard"));
        // qWait keeps the event loop running, so b's check comes due during these 300 ms while a's
        // alert is still up.
        QTest::qWait(300); // modal: the other check fires meanwhile
        return false;
    });
    // Profile apps that run without taking their profiles.
    const auto startProfileApp = [&](const QString& name, QProcess& process) {
        const QString bundle = sandbox.root() + QStringLiteral("/clones/") + name + QStringLiteral(".app");
        const QString executable = bundle + QStringLiteral("/Contents/MacOS/firefox");
        QDir().mkpath(bundle + QStringLiteral("/Contents/MacOS"));
        // A copy, not a link: the running process's executable then lies inside the bundle, which
        // is how the app can be found by its path.
        QFile::copy(fakeEngine(), executable);
        QFile::setPermissions(executable, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        process.start(executable, QStringList());
        EXPECT_TRUE(process.waitForStarted());
        // The app must be visible as running before its check starts, because a closed app gets no
        // alert.
        EXPECT_TRUE(clonetest::eventually([&] { return RunningClones::now().find(bundle).has_value(); }, 5000));
        return bundle;
    };
    QProcess runA;
    QProcess runB;
    const QString appA = startProfileApp(QStringLiteral("a"), runA);
    const QString appB = startProfileApp(QStringLiteral("b"), runB);
    AppState state;
    state.verifierChargement(QStringLiteral("a"), appA);
    state.verifierChargement(QStringLiteral("b"), appB);
    // 700 ms leaves room for the 100 ms delay, the 300 ms alert and a second alert, if one were
    // wrongly shown.
    QTest::qWait(700);
    EXPECT_EQ(alerts, 1);
    // The flag has to be down again once the presenter returns, or the later alert in this test
    // could not appear.
    EXPECT_FALSE(state.alerteAccesEnCours());

    // A profile whose lock is held by its engine gets no alert; once the
    // engine is gone, a failing check alerts again.
    const QString folder = *state.profileDirectory(QStringLiteral("a"));
    // This engine is a separate process from a's profile app, which keeps running without a lock.
    // The check goes by the profile folder's lock, whoever started the holder.
    QProcess engine;
    engine.start(fakeEngine(), {QStringLiteral("--profile"), folder});
    ASSERT_TRUE(engine.waitForStarted());
    ASSERT_TRUE(clonetest::eventually([&] { return QLR::lockHolderForProfileDirectory(folder) > 0; }, 5000));
    state.verifierChargement(QStringLiteral("a"), appA);
    QTest::qWait(500);
    EXPECT_EQ(alerts, 1);
    // The browser quits within the delay: its lock goes before the profile
    // app's process ends, which is no sign of a refused profile.
    state.verifierChargement(QStringLiteral("a"), appA);
    // 40 ms is less than the 100 ms delay, so the lock is held when the check starts and gone when
    // it comes due. Looking only at the end would find a running app without a lock and raise a
    // false alert.
    QTest::qWait(40);
    engine.kill();
    engine.waitForFinished();
    QTest::qWait(500);
    EXPECT_EQ(alerts, 1);
    // The same running app is checked again, this time with no lock held at any point, so the
    // alert is due.
    state.verifierChargement(QStringLiteral("a"), appA);
    QTest::qWait(500);
    EXPECT_EQ(alerts, 2);

    // A profile app closed before its check: nothing to say about access.
    runA.kill();
    runA.waitForFinished();
    // Without this wait the check could still see the app as running and count a third alert.
    ASSERT_TRUE(clonetest::eventually([&] { return !RunningClones::now().find(appA).has_value(); }, 5000));
    state.verifierChargement(QStringLiteral("a"), appA);
    QTest::qWait(500);
    EXPECT_EQ(alerts, 2);

    runB.kill();
    runB.waitForFinished();
    AppState::setAccessAlertPresenter({});
    AppState::setCloneTimingForTesting(1000, 8000);
}

TEST(ProfileAppModel, OrphanRemovalKeepsRunningClonesAndUnreadableFamilies)
{
    Sandbox sandbox;
    sandbox.addBundle(QStringLiteral("Firefox"), QStringLiteral("firefox"), QStringLiteral("1.0"), fakeEngine());
    sandbox.addBundle(QStringLiteral("Brave Browser"), QStringLiteral("brave"), QStringLiteral("1.0"), fakeEngine());
    // Builds a minimal profile app with a valid identity, so removal treats it as one of ours, and
    // with a runnable engine, so it can be opened.
    auto makeClone = [](const QString& label, const QString& profile) {
        const QString path = clonePath(label, profile);
        QDir().mkpath(path + QStringLiteral("/Contents/MacOS"));
        QFile::copy(fakeEngine(), path + QStringLiteral("/Contents/MacOS/engine"));
        platform::writePropertyListFile(path + QStringLiteral("/Contents/Info.plist"),
            QVariantMap{{QStringLiteral("QLRProfile"), QLRCloneBuilder::identityKeyForAppLabel(label, profile)},
                        {QStringLiteral("CFBundleExecutable"), QStringLiteral("engine")}});
        return path;
    };
    // Firefox has no profiles.ini: its profile apps are kept whatever they are.
    const QString firefoxClone = makeClone(QStringLiteral("Firefox"), QStringLiteral("old"));
    // Neither Brave profile has a data folder, so both bundles are orphans. They differ only in
    // that the second one is running.
    const QString idle = makeClone(QStringLiteral("Brave"), QStringLiteral("gone"));
    const QString running = makeClone(QStringLiteral("Brave"), QStringLiteral("busy"));
    std::optional<platform::RunningApplication> app;
    platform::Workspace::shared().openApplication(running, {},
        [&](std::optional<platform::RunningApplication> a, std::optional<Error>) { app = a; });
    ASSERT_TRUE(clonetest::eventually([&] { return app.has_value(); }, 5000));
    // Start-up removal happens as soon as the state exists, so the process has to be listed by
    // then or its bundle could be deleted under it.
    ASSERT_TRUE(clonetest::eventually([&] { return platform::Workspace::shared().runningApplication(app->pid).has_value(); }, 5000));

    {
        AppState state;
        settle(state);
    }
    EXPECT_TRUE(QFile::exists(firefoxClone));
    EXPECT_FALSE(QFile::exists(idle));
    EXPECT_TRUE(QFile::exists(running));
    app->terminate();
}

TEST(ProfileAppModel, OrphanRemovalKeepsProfileAppsOfProfilesWithAnAppearanceInEveryFamily)
{
    Sandbox sandbox;
    sandbox.addBundle(QStringLiteral("Firefox"), QStringLiteral("firefox"), QStringLiteral("1.0"), fakeEngine());
    sandbox.addBundle(QStringLiteral("Brave Browser"), QStringLiteral("brave"), QStringLiteral("1.0"), fakeEngine());
    // Selecting Brave puts the Firefox bundles in a family that is not on screen, where profile
    // apps are not prepared at start-up.
    platform::UserDefaults::standard().setValue(QStringLiteral("lastFamily"), QStringLiteral("brave"));
    const QStringList names = {"colour", "emoji", "nickname", "photo", "plain"};
    // All five profiles exist in profiles.ini, so what separates the kept bundles from the removed
    // one is the stored appearance alone.
    Sandbox::writeProfilesIni(family("firefox").profilesIniPath(), names);
    auto key = [](const char* name) { return family("firefox").storageKey(QString::fromLatin1(name)); };
    QLRProfileColors::setColor(QColor(Qt::red), key("colour"));
    QLRProfileColors::setEmoji(QStringLiteral("🦊"), key("emoji"));
    QLRProfileColors::setPseudo(QStringLiteral("Nick"), key("nickname"));
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    clonetest::solidImage(8, Qt::green).save(&png, "PNG");
    QLRProfileColors::setPhotoData(png.data(), key("photo"));
    for (const QString& name : names) {
        const QString path = clonePath(QStringLiteral("Firefox"), name);
        QDir().mkpath(path + QStringLiteral("/Contents"));
        platform::writePropertyListFile(path + QStringLiteral("/Contents/Info.plist"),
            QVariantMap{{QStringLiteral("QLRProfile"), QLRCloneBuilder::identityKeyForAppLabel(QStringLiteral("Firefox"), name)}});
    }
    {
        AppState state;
        // The test rests on this: with Firefox selected, the plain profile would get a profile app
        // as well.
        ASSERT_EQ(state.selectedFamily().id, QStringLiteral("brave"));
        settle(state);
    }
    for (const char* kept : {"colour", "emoji", "nickname", "photo"})
        EXPECT_TRUE(QFile::exists(clonePath(QStringLiteral("Firefox"), QString::fromLatin1(kept)))) << kept;
    // The profile itself still exists. Its app goes because it has no appearance and its family is
    // not selected.
    EXPECT_FALSE(QFile::exists(clonePath(QStringLiteral("Firefox"), QStringLiteral("plain"))));
}

TEST(ProfileAppModel, SecondStartWithUnchangedProfilesBuildsNothing)
{
    BraveWorld world({"A", "B", "C", "D"});
    // One profile with a colour, one with an emoji and two with nothing, so an unchanged start is
    // checked for each of these cases.
    QLRProfileColors::setColor(QColor(Qt::red), family("brave").storageKey("A"));
    QLRProfileColors::setEmoji(QStringLiteral("🐝"), family("brave").storageKey("B"));
    auto identities = [] {
        QStringList ids;
        for (const char* name : {"A", "B", "C", "D"}) {
            const QString path = clonePath(QStringLiteral("Brave"), QString::fromLatin1(name));
            // Two inodes are compared for each profile: replacing the bundle changes the folder's,
            // and replacing just the plist changes the second.
            ids << QStringLiteral("%1:%2").arg(clonetest::inodeOf(path)).arg(clonetest::inodeOf(path + QStringLiteral("/Contents/Info.plist")));
        }
        return ids;
    };
    {
        AppState first;
        settle(first);
    }
    const QStringList built = identities();
    // Without this guard the test could pass on nothing, since two lists of missing bundles would
    // also be equal.
    for (const QString& id : built)
        ASSERT_NE(id, QStringLiteral("0:0")) << "every profile of the selected family has its profile app";
    {
        // The first state is already destroyed, so this one has to judge the bundles from what is
        // stored on disk, as after a restart.
        AppState second;
        settle(second);
    }
    EXPECT_EQ(identities(), built) << "neither removed nor rebuilt";
}

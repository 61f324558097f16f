/*
 * Checks how AppState works out which profiles are running, with a fake engine standing in for the
 * browsers. Each test lays out bundles, profiles and preferences in a sandbox and builds the model
 * on them; processes are then really started, or a fixed process list is handed to the workspace.
 * Profile apps, shortcuts launched by the model and profiles held by a lock are told apart.
 * Changes reach the model through workspace notifications, so the tests wait on the event loop.
 * The workspace is shared by the whole process, so its altered scan interval or process source is
 * put back when a test ends.
 */
#include "clones/QLRCloneBuilder.h"
#include "model/AppState.h"
#include "model/QLR.h"
#include "model/QLRProfileColors.h"
#include "platform/FolderGrants.h"
#include "platform/PropertyList.h"
#include "platform/SerialQueue.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"
#include "support/Sandbox.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

namespace {

// CORVELLE_BINARY_DIR must expand to a string literal, because QStringLiteral accepts nothing
// else.
QString fakeEngine()
{
    return QStringLiteral(CORVELLE_BINARY_DIR) + QStringLiteral("/tests/fake_engine");
}

// The lookup result is dereferenced directly, so the id has to be one that AppFamilies knows.
const AppFamily& family(const char* id)
{
    return *AppFamilies::byId(QString::fromLatin1(id));
}

// A bundle anywhere (a profile app, or a copy of one) around the fake engine.
void makeFakeApp(const QString& bundle, const QStringList& bakedArguments = {})
{
    const QString macos = bundle + QStringLiteral("/Contents/MacOS");
    QDir().mkpath(macos);
    // A real copy, not a link: a link would resolve to the shared engine, and the process would no
    // longer appear to run from this bundle. QFile::copy does not overwrite, so the bundle must
    // not already hold an engine.
    QFile::copy(fakeEngine(), macos + QStringLiteral("/engine"));
    QString executable = QStringLiteral("engine");
    if (!bakedArguments.isEmpty()) {
        // Like a profile app's launcher: exec the engine with the profile's arguments.
        executable = QStringLiteral("corvelle-launch");
        // For one argument --user-data-dir=/x the last line reads: exec "$(dirname "$0")/engine"
        // '--user-data-dir=/x' "$@". Because exec replaces the shell, the pid that was launched
        // stays the pid of the engine. The single quotes keep paths with spaces whole, so an
        // argument must not contain a single quote itself.
        QByteArray script = "#!/bin/sh\nexec \"$(dirname \"$0\")/engine\"";
        for (const QString& argument : bakedArguments)
            script += " '" + argument.toUtf8() + "'";
        Sandbox::writeFile(macos + QLatin1Char('/') + executable, script + " \"$@\"\n");
        // The script has to be executable to be launched, so it takes over the engine's
        // permissions.
        QFile::setPermissions(macos + QLatin1Char('/') + executable, QFile::permissions(fakeEngine()));
    }
    platform::writePropertyListFile(bundle + QStringLiteral("/Contents/Info.plist"),
                                    QVariantMap{{QStringLiteral("CFBundleExecutable"), executable},
                                                {QStringLiteral("CFBundleShortVersionString"), QStringLiteral("1.0")}});
}

// section(0, "Work", "Profiles/w") gives [Profile0] with Name=Work and Path=Profiles/w. The
// closing blank line lets sections be joined with a plus. Name and path are filled in by a single
// arg call, so a "%3" inside a name is not replaced in turn.
QByteArray section(int index, const QString& name, const QString& path)
{
    return QStringLiteral("[Profile%1]\nName=%2\nIsRelative=1\nPath=%3\n\n").arg(index).arg(name, path).toUtf8();
}

// Started outside the workspace, like a browser the user opens.
struct UserProcess {
    QProcess process;
    explicit UserProcess(const QStringList& arguments)
    {
        process.start(fakeEngine(), arguments);
        // Until the process has started, processId() is 0, so waiting here makes pid() usable
        // right after construction.
        process.waitForStarted();
    }
    ~UserProcess()
    {
        // Asks for a normal exit, then waits up to five seconds so that the process has ended and
        // been reaped before the test goes on.
        process.terminate();
        process.waitForFinished(5000);
    }
    int pid() const { return int(process.processId()); }
};

// The common setting: a sandbox with a Firefox bundle around the fake engine, and a workspace that
// scans every 100 ms so that starts and exits are noticed quickly. The destructor puts the
// interval back to 1000 ms, since the workspace outlives the test.
struct DetectionWorld {
    Sandbox sandbox;
    QString firefoxDir;

    DetectionWorld()
    {
        sandbox.addBundle(QStringLiteral("Firefox"), QStringLiteral("firefox"), QStringLiteral("1.0"), fakeEngine());
        firefoxDir = sandbox.firefoxProfiles();
        platform::Workspace::shared().setScanInterval(100);
    }
    ~DetectionWorld() { platform::Workspace::shared().setScanInterval(1000); }
    // userData("brave", "App") ends in /Corvelle/UserData/brave/App. An empty name gives the
    // family's root folder, which the menu test uses for a family without profiles.
    QString userData(const char* familyID, const QString& name) const
    {
        return sandbox.applicationSupport() + QStringLiteral("/Corvelle/UserData/") + QLatin1String(familyID)
            + QLatin1Char('/') + name;
    }
};

// qWaitFor keeps processing events while it checks the condition, so the timers and signals that
// refresh the model can run; a plain sleep would hold them back. The result is false if ten
// seconds pass first.
bool waitFor(const std::function<bool()>& condition)
{
    return QTest::qWaitFor(condition, 10000);
}

// The model prepares a profile app for every profile when it starts; a fake
// one put in its place before that build ends would be replaced under the test.
void replaceProfileAppOnceItIsPrepared(const AppState& state, const QString& clone, const QStringList& bakedArguments = {})
{
    ASSERT_TRUE(waitFor([&] { return state.generating().isEmpty(); }));
    // The prepared app has to go first, as makeFakeApp would not overwrite an engine that is
    // already there.
    QDir(clone).removeRecursively();
    makeFakeApp(clone, bakedArguments);
}

} // namespace

TEST(RunningDetection, ProfileAppsAreRecognisedByTheirExactPathThroughNotifications)
{
    DetectionWorld world;
    Sandbox::writeFile(world.firefoxDir + QStringLiteral("/profiles.ini"),
                       section(0, QStringLiteral("Work"), QStringLiteral("Profiles/w")) + section(1, QStringLiteral("Home"), QStringLiteral("Profiles/h")));
    const QString clone = QLRCloneBuilder::clonePathForAppLabel(QStringLiteral("Firefox"), QStringLiteral("Work"));
    // Same file name in another folder, so only the full path can tell the copy from the profile
    // app.
    const QString copy = world.sandbox.root() + QStringLiteral("/Elsewhere/") + QFileInfo(clone).fileName();
    makeFakeApp(copy);
    AppState state;
    // profiles.ini lists Work before Home, so this also checks that the model returns the names
    // sorted.
    ASSERT_EQ(state.profiles(), QStringList({QStringLiteral("Home"), QStringLiteral("Work")}));
    replaceProfileAppOnceItIsPrepared(state, clone);

    // The copy goes first, which gives a match by name alone the chance to show up as a wrong
    // result.
    QLR::launchCloneApp(copy);
    QLR::launchCloneApp(clone);
    // The model never polls: the workspace's launch notification refreshes it.
    ASSERT_TRUE(waitFor([&] { return !state.runningProfiles().isEmpty(); }));
    EXPECT_EQ(state.runningProfiles(), QSet<QString>({QStringLiteral("Work")}));
    const auto running = state.runningClone(QStringLiteral("Work"));
    ASSERT_TRUE(running);
    EXPECT_EQ(running->bundlePath, clone);
    EXPECT_EQ(state.instanceOuverte(QStringLiteral("Work")), running);
    EXPECT_FALSE(state.runningClone(QStringLiteral("Home")));
    EXPECT_TRUE(state.officialRunningProfiles().isEmpty());
    // Proves that the copy really is running; otherwise its absence from the model would show
    // nothing. Each comparison adds 0 or 1.
    int copies = 0;
    for (const auto& application : platform::Workspace::shared().runningApplications())
        copies += application.bundlePath == copy;
    EXPECT_EQ(copies, 1) << "the copy runs, but is not the profile app";

    state.closeShortcut(QStringLiteral("Home")); // not running: nothing happens
    state.closeShortcut(QStringLiteral("Work"));
    ASSERT_TRUE(waitFor([&] { return state.runningProfiles().isEmpty(); }));
    EXPECT_FALSE(state.runningClone(QStringLiteral("Work")));
    // closeShortcut only dealt with the profile app, so the test has to end the copy itself.
    for (const auto& application : platform::Workspace::shared().runningApplications())
        if (application.bundlePath == copy)
            application.terminate();
}

TEST(RunningDetection, UserDataDirProfilesAreOpenOnlyThroughOurOwnProcesses)
{
    DetectionWorld world;
    world.sandbox.addBundle(QStringLiteral("Brave Browser"), QStringLiteral("brave"), QStringLiteral("1.0"), fakeEngine());
    // Each folder under the family's root counts as one profile, which gives the three expected
    // below.
    for (const char* name : {"App", "Shortcut", "Outside"})
        QDir().mkpath(world.userData("brave", QString::fromLatin1(name)));
    const QString clone = QLRCloneBuilder::clonePathForAppLabel(QStringLiteral("Brave"), QStringLiteral("App"));
    // Stored before the model is built, so that it starts on Brave and not on the Firefox bundle
    // that the setting also installs.
    platform::UserDefaults::standard().setValue(QStringLiteral("lastFamily"), QStringLiteral("brave"));
    AppState state;
    ASSERT_EQ(state.profiles().size(), 3);
    replaceProfileAppOnceItIsPrepared(state, clone,
                                      {QStringLiteral("--user-data-dir=") + world.userData("brave", QStringLiteral("App"))});

    // Takes the same kind of argument as the profile app, but is started by the test and not by
    // the model, so it must not make its profile count as open.
    UserProcess outside({QStringLiteral("--user-data-dir=") + world.userData("brave", QStringLiteral("Outside"))});
    QLR::launchCloneApp(clone);
    state.launchOfficialApp(QStringLiteral("Shortcut"));
    // The two open profiles are App and Shortcut. The running profile app is awaited as well,
    // because the next lines read it.
    ASSERT_TRUE(waitFor([&] { return state.openProfiles().size() == 2 && !state.runningProfiles().isEmpty(); }));
    const auto app = state.runningClone(QStringLiteral("App"));
    ASSERT_TRUE(app);
    EXPECT_EQ(state.openProfiles().value(QStringLiteral("App")), app->pid);
    EXPECT_GT(state.openProfiles().value(QStringLiteral("Shortcut")), 0);
    EXPECT_FALSE(state.openProfiles().contains(QStringLiteral("Outside")));
    EXPECT_EQ(state.runningProfiles(), QSet<QString>({QStringLiteral("App")}));
    EXPECT_EQ(state.officialRunningProfiles(), QSet<QString>({QStringLiteral("Shortcut")}));
    EXPECT_EQ(state.instanceOuverte(QStringLiteral("App")), app);
    EXPECT_FALSE(state.instanceOuverte(QStringLiteral("Shortcut"))) << "a userDataDir shortcut is not returned";

    // The shortcut's browser quits by itself: the next refresh drops it.
    ::kill(state.openProfiles().value(QStringLiteral("Shortcut")), SIGTERM);
    app->terminate();
    // One process was ended by a signal and the other through its application handle; both exits
    // must reach the model without any call to it.
    ASSERT_TRUE(waitFor([&] { return state.openProfiles().isEmpty(); }));
    EXPECT_TRUE(state.officialRunningProfiles().isEmpty());
    EXPECT_TRUE(state.runningProfiles().isEmpty());
}

TEST(RunningDetection, GeckoProfilesAreOpenWhoeverHoldsTheirLock)
{
    DetectionWorld world;
    // Profiles/m is deliberately not created: the Missing profile is listed in profiles.ini but
    // has no folder.
    for (const char* folder : {"Profiles/u", "Profiles/c"})
        QDir().mkpath(world.firefoxDir + QLatin1Char('/') + QLatin1String(folder));
    Sandbox::writeFile(world.firefoxDir + QStringLiteral("/Profiles/c/.parentlock"), ""); // left by a crash
    Sandbox::writeFile(world.firefoxDir + QStringLiteral("/profiles.ini"),
                       section(0, QStringLiteral("User"), QStringLiteral("Profiles/u"))
                           + section(1, QStringLiteral("Crashed"), QStringLiteral("Profiles/c"))
                           + section(2, QStringLiteral("Missing"), QStringLiteral("Profiles/m")));
    // A stored folder grant must be opened and released around every read.
    platform::UserDefaults::standard().setValue(QStringLiteral("accessBookmark/firefox"),
                                                *platform::createFolderBookmark(world.firefoxDir));
    // Taken before the model exists, so the comparison at the end covers its construction and each
    // refresh after it.
    const int accessesBefore = platform::openFolderAccessCount();
    AppState state;
    // The Crashed profile has a lock file, but no process holds a lock on it, so the file's
    // presence alone must not count as open.
    EXPECT_TRUE(state.openProfiles().isEmpty());

    // Like a browser, it locks its profile well after its launch is announced:
    // the look the workspace takes once it has settled finds it, no polling.
    world.sandbox.setEnv("FAKE_ENGINE_LOCK_AFTER_MS", QStringLiteral("1500"));
    // Held by pointer so that the test can end the browser midway with reset(). The lock comes
    // 1500 ms after the start, about fifteen scan intervals later, so the process is seen well
    // before its profile is locked.
    auto browser = std::make_unique<UserProcess>(QStringList{QStringLiteral("--profile"), world.firefoxDir + QStringLiteral("/Profiles/u")});
    // The child received its own copy of the environment when it started, so clearing the variable
    // now leaves its delay intact and spares processes started later.
    world.sandbox.unsetEnv("FAKE_ENGINE_LOCK_AFTER_MS");
    ASSERT_TRUE(waitFor([&] { return !state.openProfiles().isEmpty(); }));
    const int pid = browser->pid();
    EXPECT_EQ(state.openProfiles(), (QMap<QString, int>{{QStringLiteral("User"), pid}}));
    // The browser holds the lock but is neither a profile app nor a shortcut of the model, so both
    // of these sets stay empty.
    EXPECT_TRUE(state.runningProfiles().isEmpty());
    EXPECT_TRUE(state.officialRunningProfiles().isEmpty());
    const auto instance = state.instanceOuverte(QStringLiteral("User"));
    ASSERT_TRUE(instance);
    EXPECT_EQ(instance->pid, pid);
    EXPECT_FALSE(state.instanceOuverte(QStringLiteral("Crashed")));
    EXPECT_FALSE(state.instanceOuverte(QStringLiteral("Missing")));
    EXPECT_EQ(QLR::lockHolderForProfileDirectory(world.firefoxDir + QStringLiteral("/Profiles/u")), pid);
    // An empty directory name has no holder, and 0 is the value for that.
    EXPECT_EQ(QLR::lockHolderForProfileDirectory(QString()), 0);

    // Runs the destructor, which waits for the exit, so the lock is normally free before the model
    // is asked again.
    browser.reset();
    ASSERT_TRUE(waitFor([&] { return state.openProfiles().isEmpty(); }));
    EXPECT_FALSE(state.instanceOuverte(QStringLiteral("User")));
    EXPECT_EQ(platform::openFolderAccessCount(), accessesBefore) << "every grant opened was released";
}

TEST(RunningDetection, TheMenuListsEveryFamilyThatHasProfiles)
{
    DetectionWorld world;
    world.sandbox.addBundle(QStringLiteral("Brave Browser"), QStringLiteral("brave"), QStringLiteral("1.0"), fakeEngine());
    world.sandbox.addBundle(QStringLiteral("Chromium"), QStringLiteral("chromium"), QStringLiteral("1.0"), fakeEngine());
    QDir().mkpath(world.firefoxDir + QStringLiteral("/Profiles/w"));
    Sandbox::writeFile(world.firefoxDir + QStringLiteral("/profiles.ini"),
                       section(0, QStringLiteral("work"), QStringLiteral("Profiles/w")) + section(1, QStringLiteral("Default"), QStringLiteral("Profiles/d")));
    QDir().mkpath(world.userData("chromium", QStringLiteral("Perso")));
    QDir().mkpath(world.userData("brave", QString())); // a root without profiles
    QLRProfileColors::setColor(QColor(QStringLiteral("#3366CC")), QStringLiteral("work"));
    QLRProfileColors::setEmoji(QStringLiteral("🦊"), QStringLiteral("work"));
    QLRProfileColors::setPseudo(QStringLiteral("Boulot"), QStringLiteral("work"));
    // setPhotoData is given encoded bytes, so a small image is drawn and saved as PNG into memory,
    // with no file involved.
    QImage photo(8, 8, QImage::Format_ARGB32);
    photo.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "PNG");
    QLRProfileColors::setPhotoData(png, QStringLiteral("work"));
    UserProcess browser({QStringLiteral("--profile"), world.firefoxDir + QStringLiteral("/Profiles/w")});
    // The menu is read once, right after the model is built, so the lock must already be held by
    // then or the pid would be absent.
    QTest::qWaitFor([&] { return QLR::lockHolderForProfileDirectory(world.firefoxDir + QStringLiteral("/Profiles/w")) > 0; }, 5000);

    AppState state;
    const QList<AppState::FamilleDeMenu> menu = state.profilsDeToutesLesFamilles();
    QStringList ids;
    for (const auto& entry : menu)
        ids.append(entry.famille.id);
    // Brave is installed and has a root folder but no profile in it, so it gets no entry.
    EXPECT_EQ(ids, QStringList({QStringLiteral("firefox"), QStringLiteral("chromium")}));
    // value() returns an empty entry when the index is out of range, so a short menu fails this
    // check instead of crashing; the indexing below relies on it.
    ASSERT_EQ(menu.value(0).profils.size(), 2);
    // Default comes before work although profiles.ini lists it second. The references stay valid
    // because the menu is a constant local that outlives them.
    const AppState::ProfilDeMenu& fDefault = menu[0].profils[0];
    const AppState::ProfilDeMenu& fWork = menu[0].profils[1];
    EXPECT_EQ(fDefault.nom, QStringLiteral("Default"));
    EXPECT_FALSE(fDefault.pid);
    EXPECT_TRUE(fDefault.pseudo.isEmpty());
    EXPECT_FALSE(fDefault.couleur);
    EXPECT_FALSE(fDefault.photo);
    EXPECT_EQ(fWork.nom, QStringLiteral("work"));
    EXPECT_EQ(fWork.pid, browser.pid());
    EXPECT_EQ(fWork.pseudo, QStringLiteral("Boulot"));
    EXPECT_EQ(fWork.emoji, QStringLiteral("🦊"));
    EXPECT_EQ(fWork.couleur, QColor(QStringLiteral("#3366CC")));
    // Must stop the test when there is no photo, as the next line dereferences it.
    ASSERT_TRUE(fWork.photo);
    EXPECT_FALSE(fWork.photo->isNull());
    ASSERT_EQ(menu.value(1).profils.size(), 1);
    EXPECT_EQ(menu[1].profils[0].nom, QStringLiteral("Perso"));
    EXPECT_FALSE(menu[1].profils[0].pid) << "nobody started it here";
}

// The system reports a process's path with every symbolic link resolved; the
// clones folder may be reached through one (a linked home folder, QLR_CLONES_DIR).
TEST(RunningDetection, ProfileAppsReachedThroughASymbolicLinkAreStillRecognised)
{
    // No process is started here, so the plain sandbox is enough: the running applications come
    // from a fixed list instead.
    Sandbox sandbox;
    const QString source = sandbox.addBundle(QStringLiteral("Firefox"));
    Sandbox::writeProfilesIni(family("firefox").profilesIniPath(), {"Work", "Home"});
    const QString real = sandbox.root() + QStringLiteral("/real-clones");
    QDir().mkpath(real);
    const QString link = sandbox.root() + QStringLiteral("/clones-link");
    ASSERT_TRUE(QFile::link(real, link));
    // From here on clonePathForAppLabel answers with paths under the link, while the process list
    // below uses the real folder. The model has to see that both mean the same bundle.
    sandbox.setEnv("QLR_CLONES_DIR", link);
    // Keeps only the file name of the clone path and puts it under the real folder: clones-link/X
    // becomes real-clones/X, the form in which the system would report it.
    auto resolved = [&](const char* profile) {
        return real + QLatin1Char('/')
            + QFileInfo(QLRCloneBuilder::clonePathForAppLabel(QStringLiteral("Firefox"), QString::fromLatin1(profile))).fileName();
    };
    // A running profile app of a profile that no longer exists: an orphan, but running.
    const QString orphan = resolved("Gone");
    // The identity key names a profile that profiles.ini does not list, which is what makes this
    // bundle an orphan.
    Sandbox::writeFile(orphan + QStringLiteral("/Contents/Info.plist"),
                       platform::serializePropertyList(QVariantMap{
                           {QStringLiteral("QLRProfile"),
                            QLRCloneBuilder::identityKeyForAppLabel(QStringLiteral("Firefox"), QStringLiteral("Gone"))}}));
    const QString stillOrphan = resolved("Gone too"); // not running: removed
    Sandbox::writeFile(stillOrphan + QStringLiteral("/Contents/Info.plist"),
                       platform::serializePropertyList(QVariantMap{
                           {QStringLiteral("QLRProfile"),
                            QLRCloneBuilder::identityKeyForAppLabel(QStringLiteral("Firefox"), QStringLiteral("Gone too"))}}));
    // The pids are invented; 4000001 is looked for again below to show that the model took its
    // answer from this list.
    const QList<platform::RunningApplication> running{
        {4000001, resolved("Work") + QStringLiteral("/Contents/MacOS/firefox"), resolved("Work"), 1},
        {4000002, orphan + QStringLiteral("/Contents/MacOS/firefox"), orphan, 1},
    };
    // Clears the injected source even when an ASSERT ends the test early. It is declared before
    // the model, so it is destroyed after it and the list stays fixed for the model's whole life.
    struct Restore {
        ~Restore() { platform::Workspace::shared().setProcessListSource({}); }
    } restore;
    // The list is captured by value, so the workspace holds its own copy and not a reference to a
    // local variable.
    platform::Workspace::shared().setProcessListSource([running] { return running; });
    // Loads the list before the model is built, so the orphan is already known to be running when
    // orphans are cleared away.
    platform::Workspace::shared().rescan();

    AppState state;
    // The checks on files below need the queued work to be finished, or they could look before the
    // idle orphan has been removed.
    state.cloneQueue().waitUntilIdle();
    EXPECT_EQ(state.runningProfiles(), QSet<QString>{QStringLiteral("Work")});
    ASSERT_TRUE(state.runningClone(QStringLiteral("Work")));
    EXPECT_EQ(state.runningClone(QStringLiteral("Work"))->pid, 4000001);
    EXPECT_TRUE(QFile::exists(orphan + QStringLiteral("/Contents/Info.plist"))) << "a running orphan is spared";
    EXPECT_FALSE(QFile::exists(stillOrphan));

    // A profile app quitting makes the model look for source updates.
    platform::writePropertyListFile(source + QStringLiteral("/Contents/Info.plist"),
                                    QVariantMap{{QStringLiteral("CFBundleExecutable"), QStringLiteral("engine")},
                                                {QStringLiteral("CFBundleShortVersionString"), QStringLiteral("2.0")}});
    // Sent by hand because the fixed list never changes, so no scan would report an exit. The
    // checks follow without a wait, so the model has to react within the signal call itself.
    emit platform::Workspace::shared().didTerminateApplication(running.first());
    EXPECT_TRUE(state.lastSourceVersions().value(QStringLiteral("firefox")).startsWith(QStringLiteral("Firefox 2.0")))
        << qPrintable(state.lastSourceVersions().value(QStringLiteral("firefox")));
    // The recorded signature must equal one computed now from the rewritten bundle, so the model
    // has noted the new version and not just noticed a change.
    EXPECT_EQ(state.lastSourceVersions().value(QStringLiteral("firefox")), state.signatureSources(family("firefox")));
}

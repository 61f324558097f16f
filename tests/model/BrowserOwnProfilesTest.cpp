// The profiles a Chromium-family browser keeps in its own data folder: listed
// from its Local State beside the program's own, launched with that folder and
// the profile's directory, seen open through the browser's singleton lock,
// and never renamed or deleted by the program.
#include "model/AppState.h"
#include "model/BrowserOwnProfiles.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {

const AppFamily& chromium() { return *AppFamilies::byId(QStringLiteral("chromium")); }

// Members initialise in declaration order, so sandbox must stay first: own and log take their
// paths from it, and it is destroyed last, after the destructor body has removed the lock.
struct OwnWorld {
    Sandbox sandbox;
    QString own = sandbox.preferences() + QStringLiteral("/chromium");
    QString log = sandbox.root() + QStringLiteral("/engine.log");

    OwnWorld()
    {
        // Set before a test launches anything, because a child process inherits the environment as
        // it stands at its start.
        sandbox.setEnv("FAKE_ENGINE_LOG", log);
        sandbox.addBundle(QStringLiteral("Chromium"), QStringLiteral("chromium"), QStringLiteral("1.0"),
                          QStringLiteral(CORVELLE_BINARY_DIR) + QStringLiteral("/tests/fake_engine"));
        // "Gone" in the Local State below deliberately gets no folder here.
        for (const char* folder : {"Default", "Profile 1", "Profile 2"})
            QDir().mkpath(own + QLatin1Char('/') + QLatin1String(folder));
        // One of ours, named like one of the browser's.
        QDir().mkpath(chromium().userDataDir(QStringLiteral("Work")));
        // Each entry is one case. "Work" clashes with the program's own profile, an empty name
        // falls back to the directory name "Profile 2", "../escape" would leave the data folder,
        // and "Gone" has no directory behind it.
        localState(R"({"profile":{"info_cache":{
            "Default":{"name":"Person 1"},
            "Profile 1":{"name":"Work"},
            "Profile 2":{"name":""},
            "../escape":{"name":"Outside"},
            "Gone":{"name":"No folder"}}}})");
    }
    // The lock is a symbolic link whose target is a host and pid, not a path; remove takes away
    // the link itself, and merely returns false where a test made none.
    ~OwnWorld() { QFile::remove(own + QStringLiteral("/SingletonLock")); }
    void localState(const QByteArray& json) const { Sandbox::writeFile(own + QStringLiteral("/Local State"), json); }
};

} // namespace

TEST(BrowserOwnProfiles, ListedUnderTheBrowsersNamesBesideOursWithoutClashOrEscape)
{
    OwnWorld world;
    AppState state;
    state.selectFamily(chromium());
    // Five entries go in and three come out, beside the program's own "Work"; the browser's "Work"
    // is the one that takes the suffix.
    EXPECT_EQ(state.profiles(), (QStringList{"Person 1", "Profile 2", "Work", "Work (Chromium)"}));
    EXPECT_TRUE(state.isBrowsersOwnProfile(QStringLiteral("Person 1")));
    EXPECT_TRUE(state.isBrowsersOwnProfile(QStringLiteral("Work (Chromium)")));
    EXPECT_FALSE(state.isBrowsersOwnProfile(QStringLiteral("Work"))) << "the program's own folder keeps its name";

    // A Local State that is no JSON object lists none of the browser's profiles.
    for (const QByteArray broken : {QByteArray("{\"profile\":"), QByteArray("[1,2]"), QByteArray("\xff\xfe")}) {
        // The samples are truncated JSON, valid JSON that is an array, and bytes that are not
        // UTF-8. The state is reloaded after each write so that it reads the new content.
        world.localState(broken);
        state.reload();
        EXPECT_EQ(state.profiles(), QStringList{"Work"}) << broken.constData();
    }
}

TEST(BrowserOwnProfiles, LaunchedWithTheDataFolderAndTheProfileDirectoryOthersUnchanged)
{
    OwnWorld world;
    AppState state;
    state.selectFamily(chromium());
    // The label leads back to the directory "Profile 1", not to the displayed name. The paths are
    // quoted because this is one string of arguments, not a list.
    EXPECT_EQ(state.launchArgs(QStringLiteral("Work (Chromium)")),
              QStringLiteral("--user-data-dir='") + world.own + QStringLiteral("' --profile-directory='Profile 1'"));
    // A profile of the program's own has a whole data folder to itself, so no profile directory is
    // passed.
    EXPECT_EQ(state.launchArgs(QStringLiteral("Work")),
              QStringLiteral("--user-data-dir='") + chromium().userDataDir(QStringLiteral("Work")) + QLatin1Char('\''));
    EXPECT_EQ(state.profileDirectory(QStringLiteral("Person 1")), world.own + QStringLiteral("/Default"));

    state.launchOfficialApp(QStringLiteral("Person 1"));
    // The launch does not wait for the engine to write its log, so the test polls for up to 10
    // seconds while events keep running.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Sandbox::readFile(world.log).contains("--profile-directory"); }, 10000));
    const QByteArray recorded = Sandbox::readFile(world.log);
    // One argument per line and no quotes left: the quoting of launchArgs must not reach the
    // process.
    EXPECT_TRUE(recorded.contains("--user-data-dir=" + world.own.toUtf8() + "\n--profile-directory=Default\n"))
        << recorded.constData();
    // The started engine would outlive the test. "pid=1234" loses its first four characters and
    // gives 1234.
    for (const QString& line : QString::fromUtf8(recorded).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("pid=")))
            ::kill(line.mid(4).toInt(), SIGTERM);
}

TEST(BrowserOwnProfiles, OpenWhileTheBrowsersSingletonLockNamesALiveProcessOfThisHost)
{
    OwnWorld world;
    AppState state;
    state.selectFamily(chromium());
    const QStringList names = state.profiles();
    const QString lock = world.own + QStringLiteral("/SingletonLock");
    EXPECT_TRUE(state.profilsOuverts(chromium(), names).isEmpty());

    // A target reads host-pid, and both halves must hold. The pid 999999999 lies above the highest
    // one Linux hands out, so no process can have it.
    const struct {
        const char* what;
        QString target;
        bool open;
    } cases[] = {
        {"this process", QSysInfo::machineHostName() + QStringLiteral("-%1").arg(getpid()), true},
        {"another host", QStringLiteral("elsewhere-%1").arg(getpid()), false},
        {"a pid that is gone", QSysInfo::machineHostName() + QStringLiteral("-999999999"), false},
        {"no pid", QSysInfo::machineHostName() + QStringLiteral("-x"), false},
    };
    for (const auto& c : cases) {
        // QFile::link fails when the name is taken, so the link of the previous case goes first.
        QFile::remove(lock);
        ASSERT_TRUE(QFile::link(c.target, lock));
        const QMap<QString, int> open = state.profilsOuverts(chromium(), names);
        EXPECT_EQ(open.contains(QStringLiteral("Person 1")), c.open) << c.what;
        EXPECT_FALSE(open.contains(QStringLiteral("Work"))) << c.what << ": the program's own profile is not that folder";
    }
}

TEST(BrowserOwnProfiles, RenameAndDeleteAreLeftToTheBrowser)
{
    OwnWorld world;
    AppState state;
    state.selectFamily(chromium());
    // The returned optional carries a message when the request is refused and is empty on success,
    // so ASSERT_TRUE here expects a refusal.
    const auto renamed = state.renameProfile(QStringLiteral("Person 1"), QStringLiteral("Me"));
    ASSERT_TRUE(renamed);
    EXPECT_TRUE(renamed->contains(QStringLiteral("Chromium")));
    // As with the rename, a true value means refused; the folder and the listing are then checked
    // to be untouched.
    EXPECT_TRUE(state.deleteProfile(QStringLiteral("Person 1")));
    EXPECT_TRUE(QDir(world.own + QStringLiteral("/Default")).exists());
    EXPECT_TRUE(state.profiles().contains(QStringLiteral("Person 1")));

    // Appearance is the program's own business: a colour sticks to the profile.
    state.setColor(QColor(Qt::red), QStringLiteral("Person 1"));
    EXPECT_EQ(state.color(QStringLiteral("Person 1")), QColor(Qt::red));
}

// The program's data and settings live in the user's XDG folders, and what an
// earlier build left under ~/Library is moved there once, without loss.
#include "platform/LegacyFolders.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Checks the defaults under the home folder, then absolute values, then relative ones, all within
// one process.
TEST(XdgFolders, DataAndSettingsFollowTheXdgVariables)
{
    Sandbox sandbox;
    EXPECT_EQ(platform::applicationSupportDirectory(), sandbox.home() + QStringLiteral("/.local/share"));
    EXPECT_EQ(platform::preferencesDirectory(), sandbox.home() + QStringLiteral("/.config"));
    EXPECT_EQ(platform::UserDefaults(QStringLiteral("com.example.x")).filePath(),
              sandbox.home() + QStringLiteral("/.config/com.example.x.plist"));

    // Changed after the folders have been asked for once, so an answer remembered from the first
    // call would fail here.
    sandbox.setEnv("XDG_DATA_HOME", sandbox.root() + QStringLiteral("/data"));
    sandbox.setEnv("XDG_CONFIG_HOME", sandbox.root() + QStringLiteral("/config"));
    EXPECT_EQ(platform::applicationSupportDirectory(), sandbox.root() + QStringLiteral("/data"));
    EXPECT_EQ(platform::preferencesDirectory(), sandbox.root() + QStringLiteral("/config"));

    // A relative value is no place: the base directory specification says to ignore it.
    sandbox.setEnv("XDG_DATA_HOME", QStringLiteral("relative/data"));
    sandbox.setEnv("XDG_CONFIG_HOME", QStringLiteral("relative/config"));
    // A relative value leads back to the default under home, not to the absolute folder set just
    // before and not to a path below the working folder.
    EXPECT_EQ(platform::applicationSupportDirectory(), sandbox.home() + QStringLiteral("/.local/share"));
    EXPECT_EQ(platform::preferencesDirectory(), sandbox.home() + QStringLiteral("/.config"));
}

// With the variable set, its folder is used; without it, one inside the program's own data folder.
TEST(XdgFolders, ApplicationsFolderIsOursWhenNoneIsNamed)
{
    Sandbox sandbox;
    EXPECT_EQ(platform::applicationsDirectory(), sandbox.applications());
    sandbox.unsetEnv("CORVELLE_APPLICATIONS_DIR");
    // The folder expected below applies only where /Applications does not exist, and the test
    // cannot take that one away.
    if (QDir(QStringLiteral("/Applications")).exists())
        GTEST_SKIP() << "this machine has /Applications";
    EXPECT_EQ(platform::applicationsDirectory(), sandbox.applicationSupport() + QStringLiteral("/Corvelle/Applications"));
}

TEST(XdgFolders, EarlierBuildsDataAndSettingsMoveOnce)
{
    Sandbox sandbox;
    const QString oldData = sandbox.home() + QStringLiteral("/Library/Application Support/Corvelle");
    const QString oldSettings = sandbox.home() + QStringLiteral("/Library/Preferences/com.corvelle.app.plist");
    // One shallow file and one deep inside a browser profile, so the move has to carry nested
    // folders along.
    Sandbox::writeFile(oldData + QStringLiteral("/avatars/Work.png"), "photo");
    Sandbox::writeFile(oldData + QStringLiteral("/UserData/brave/Perso/Default/Preferences"), "{}");
    Sandbox::writeFile(oldSettings, "settings");

    platform::moveLegacyUserFolders(QStringLiteral("com.corvelle.app"));

    const QString data = sandbox.applicationSupport() + QStringLiteral("/Corvelle");
    EXPECT_EQ(Sandbox::readFile(data + QStringLiteral("/avatars/Work.png")), "photo");
    EXPECT_EQ(Sandbox::readFile(data + QStringLiteral("/UserData/brave/Perso/Default/Preferences")), "{}");
    EXPECT_EQ(Sandbox::readFile(sandbox.preferences() + QStringLiteral("/com.corvelle.app.plist")), "settings");
    // The whole old folder must be gone, not just its files, so emptied subfolders may not stay
    // behind.
    EXPECT_FALSE(QFileInfo::exists(oldData));
    EXPECT_FALSE(QFileInfo::exists(oldSettings));

    // Once moved, a second start has nothing to do and changes nothing.
    platform::moveLegacyUserFolders(QStringLiteral("com.corvelle.app"));
    EXPECT_EQ(Sandbox::readFile(sandbox.preferences() + QStringLiteral("/com.corvelle.app.plist")), "settings");
}

// Sets up three situations: a file only in the old place, one in both places, and a settings file
// in both. The choice is made file by file, so a folder present on both sides does not keep its
// other files from moving.
TEST(XdgFolders, MoveMergesAndNeverOverwrites)
{
    Sandbox sandbox;
    const QString oldData = sandbox.home() + QStringLiteral("/Library/Application Support/Corvelle");
    const QString data = sandbox.applicationSupport() + QStringLiteral("/Corvelle");
    Sandbox::writeFile(oldData + QStringLiteral("/avatars/Old.png"), "old only");
    Sandbox::writeFile(oldData + QStringLiteral("/avatars/Both.png"), "old both");
    Sandbox::writeFile(data + QStringLiteral("/avatars/Both.png"), "new both");
    Sandbox::writeFile(sandbox.home() + QStringLiteral("/Library/Preferences/com.corvelle.app.plist"), "old settings");
    Sandbox::writeFile(sandbox.preferences() + QStringLiteral("/com.corvelle.app.plist"), "new settings");

    platform::moveLegacyUserFolders(QStringLiteral("com.corvelle.app"));

    // Old.png had no counterpart and moves, although the avatars folder already existed at the
    // destination.
    EXPECT_EQ(Sandbox::readFile(data + QStringLiteral("/avatars/Old.png")), "old only");
    EXPECT_EQ(Sandbox::readFile(data + QStringLiteral("/avatars/Both.png")), "new both");
    EXPECT_EQ(Sandbox::readFile(oldData + QStringLiteral("/avatars/Both.png")), "old both"); // kept, not lost
    // Moved and not copied: only the file that clashed remains in the old folder.
    EXPECT_FALSE(QFileInfo::exists(oldData + QStringLiteral("/avatars/Old.png")));
    EXPECT_EQ(Sandbox::readFile(sandbox.preferences() + QStringLiteral("/com.corvelle.app.plist")), "new settings");
    // The settings follow the same rule as the data: the newer file wins and the older one stays
    // where it was.
    EXPECT_EQ(Sandbox::readFile(sandbox.home() + QStringLiteral("/Library/Preferences/com.corvelle.app.plist")),
              "old settings");
}

// A browser of the old place still running: what it uses stays (it would
// write it again there, and lose what it writes meanwhile), everything else
// moves, and the report names what was left.
TEST(XdgFolders, MoveLeavesWhatARunningProgramUses)
{
    Sandbox sandbox;
    const QString oldData = sandbox.home() + QStringLiteral("/Library/Application Support/Corvelle");
    const QString running = oldData + QStringLiteral("/UserData/brave/Perso");
    Sandbox::writeFile(running + QStringLiteral("/Default/Cookies"), "cookie");
    Sandbox::writeFile(oldData + QStringLiteral("/UserData/brave/Other/Default/Cookies"), "other");
    Sandbox::writeFile(oldData + QStringLiteral("/avatars/Work.png"), "photo");
    QProcess browser; // holds the folder as its working folder
    // The working folder is the only tie between this process and the profile. It opens none of
    // its files, so a check of open files alone would miss it.
    browser.setWorkingDirectory(running);
    browser.start(QStringLiteral("/bin/sleep"), {QStringLiteral("60")});
    // The process must be running before the move below, or nothing would mark the folder as in
    // use.
    ASSERT_TRUE(browser.waitForStarted());

    const platform::LegacyMoveReport report = platform::moveLegacyUserFolders(QStringLiteral("com.corvelle.app"));

    const QString data = sandbox.applicationSupport() + QStringLiteral("/Corvelle");
    EXPECT_EQ(Sandbox::readFile(running + QStringLiteral("/Default/Cookies")), "cookie") << "left in place";
    // Nothing may appear at the destination either; a partial copy would leave two versions of the
    // profile.
    EXPECT_FALSE(QFileInfo::exists(data + QStringLiteral("/UserData/brave/Perso")));
    EXPECT_EQ(Sandbox::readFile(data + QStringLiteral("/UserData/brave/Other/Default/Cookies")), "other");
    EXPECT_EQ(Sandbox::readFile(data + QStringLiteral("/avatars/Work.png")), "photo");
    // The report names the profile folder itself, neither the Cookies file in it nor the brave
    // folder above, whose other profile did move.
    EXPECT_EQ(report.inUse, QStringList{running});
    // A folder in use is listed apart from what could not be moved, so the same path must not show
    // up in both.
    EXPECT_TRUE(report.notMoved.isEmpty());
    browser.kill();
    // Waits for the exit, since the working folder stays in use until the process is really gone.
    browser.waitForFinished();

    // Once the browser is gone, the next start moves the rest.
    EXPECT_TRUE(platform::moveLegacyUserFolders(QStringLiteral("com.corvelle.app")).isEmpty());
    // The profile joins the folders that moved in the first run, and the old tree, now empty,
    // disappears.
    EXPECT_EQ(Sandbox::readFile(data + QStringLiteral("/UserData/brave/Perso/Default/Cookies")), "cookie");
    EXPECT_FALSE(QFileInfo::exists(oldData));
}

// A settings file that is a relative link (as dotfile managers make) still
// leads to the same file after the move.
TEST(XdgFolders, MovedLinksKeepTheirTarget)
{
    Sandbox sandbox;
    Sandbox::writeFile(sandbox.home() + QStringLiteral("/dotfiles/corvelle.plist"), "settings");
    // Creating a link does not create its folder, so that has to be there first.
    QDir().mkpath(sandbox.home() + QStringLiteral("/Library/Preferences"));
    const QString oldSettings = sandbox.home() + QStringLiteral("/Library/Preferences/com.corvelle.app.plist");
    // From Library/Preferences, two steps up reach the home folder. Moved unchanged into .config,
    // one level deep, the same text would point beside the home folder, so the target has to be
    // worked out anew.
    ASSERT_TRUE(QFile::link(QStringLiteral("../../dotfiles/corvelle.plist"), oldSettings));

    EXPECT_TRUE(platform::moveLegacyUserFolders(QStringLiteral("com.corvelle.app")).isEmpty());

    const QString settings = sandbox.preferences() + QStringLiteral("/com.corvelle.app.plist");
    // The result must still be a link; a copy of the content would read the same below but no
    // longer follow the dotfile.
    EXPECT_TRUE(QFileInfo(settings).isSymLink());
    EXPECT_EQ(Sandbox::readFile(settings), "settings");
    // Asks for the link itself, because exists() follows it and would also say no for a link left
    // dangling.
    EXPECT_FALSE(QFileInfo(oldSettings).isSymLink());
}

// The old place on another file system: copied, checked, then removed.
TEST(XdgFolders, MoveWorksAcrossFileSystems)
{
    const QString other = QStringLiteral("/dev/shm");
    Sandbox sandbox;
    // Two paths on the same device would let a plain rename succeed, and the copying would not be
    // tested.
    if (!QFileInfo(other).isWritable() || QStorageInfo(other).device() == QStorageInfo(sandbox.root()).device())
        GTEST_SKIP() << "no second file system to move from";
    QTemporaryDir elsewhere(other + QStringLiteral("/corvelle-test-XXXXXX"));
    ASSERT_TRUE(elsewhere.isValid());
    // Makes the old Library folder a link to the other file system, so the paths look as usual
    // while a rename out of it cannot work.
    ASSERT_TRUE(QFile::link(elsewhere.path(), sandbox.home() + QStringLiteral("/Library")));
    const QString oldData = sandbox.home() + QStringLiteral("/Library/Application Support/Corvelle");
    Sandbox::writeFile(oldData + QStringLiteral("/UserData/brave/Perso/Default/Preferences"), "{}");
    Sandbox::writeFile(oldData + QStringLiteral("/avatars/Work.png"), "photo");
    // Points to its neighbour by bare name, so it stays right only if both files arrive in the
    // same folder.
    QFile::link(QStringLiteral("Work.png"), oldData + QStringLiteral("/avatars/Alias.png"));

    EXPECT_TRUE(platform::moveLegacyUserFolders(QStringLiteral("com.corvelle.app")).isEmpty());

    const QString data = sandbox.applicationSupport() + QStringLiteral("/Corvelle");
    EXPECT_EQ(Sandbox::readFile(data + QStringLiteral("/UserData/brave/Perso/Default/Preferences")), "{}");
    // Reading through the alias shows that the link and its target both arrived.
    EXPECT_EQ(Sandbox::readFile(data + QStringLiteral("/avatars/Alias.png")), "photo");
    EXPECT_FALSE(QFileInfo::exists(oldData)) << "removed once the copy was checked";
    // Hidden entries are included, so a working copy under a name with "moving" in it would be
    // found even if it began with a dot.
    EXPECT_TRUE(QDir(sandbox.applicationSupport()).entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot)
                    .filter(QStringLiteral("moving")).isEmpty());
}

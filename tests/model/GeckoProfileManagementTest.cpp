/*
 * Creates, renames and deletes Gecko profiles through the program, then checks profiles.ini, the
 * profile folders and the Trash together. The AppState calls return an empty optional on success
 * and a code word or a message otherwise. Each test creates its Sandbox first, because the path of
 * profiles.ini depends on it, and lays out files before building the state; a later change to the
 * file by hand needs a reload. The last test lets the real Firefox use a profile made this way.
 */
#include "model/AppState.h"
#include "model/QLRProfilesINI.h"
#include "i18n/Tr.h"
#include "platform/UserDefaults.h"
#include "support/BrowserBundles.h"
#include "support/RealFirefox.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

const AppFamily& firefox()
{
    return *AppFamilies::byId(QStringLiteral("firefox"));
}

QString fakeEngine()
{
    return QStringLiteral(CORVELLE_BINARY_DIR) + QStringLiteral("/tests/fake_engine");
}

// Looks at a fixed place under the sandbox's home, so a test that expects something here first
// points XDG_DATA_HOME at the same place. A Trash that does not exist yet gives an empty list.
QStringList trashed(const Sandbox& sandbox)
{
    return QDir(sandbox.home() + QStringLiteral("/.local/share/Trash/files")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
}

} // namespace

// The profile is registered and its folder made here, beside profiles.ini,
// without running the browser: any name on one line is taken, spaces
// included (the browser's -CreateProfile reads "Work Stuff" as "name path").
TEST(GeckoProfileManagement, CreationRegistersAnyOneLineNameWithoutRunningTheBrowser)
{
    Sandbox sandbox;
    // The bundle's executable is the recording engine, so any start of the "browser" would leave
    // the log file whose absence is checked below.
    sandbox.addBundle(QStringLiteral("Firefox"), QStringLiteral("firefox"), QStringLiteral("1.0"), fakeEngine());
    const QString log = sandbox.root() + QStringLiteral("/engine.log");
    sandbox.setEnv("FAKE_ENGINE_LOG", log);
    Sandbox::writeProfilesIni(firefox().profilesIniPath(), {"default"});
    const QString place = QFileInfo(firefox().profilesIniPath()).absolutePath();
    AppState state;

    for (const char* typed : {" Travail ", "Work Stuff", "Mon profil", "a/b"}) {
        // The expected name is the typed one without its outer spaces: " Travail " becomes
        // "Travail", while the space inside "Work Stuff" stays.
        const QString name = QString::fromUtf8(typed).trimmed();
        EXPECT_EQ(state.createProfile(QString::fromUtf8(typed)), std::nullopt) << typed;
        EXPECT_EQ(state.selectedProfile(), name);
        const auto folder = state.profileDirectory(name);
        ASSERT_TRUE(folder) << typed;
        EXPECT_TRUE(QDir(*folder).exists()) << typed;
        // This matters for "a/b": had the slash reached the path, the folder would lie one level
        // deeper and its parent would not be this place.
        EXPECT_EQ(QFileInfo(*folder).absolutePath(), place) << typed << ": beside profiles.ini";
    }
    // The order ignores case; by code point "Mon profil" would come before "a/b" and "default".
    EXPECT_EQ(state.profiles(), (QStringList{"a/b", "default", "Mon profil", "Travail", "Work Stuff"}));
    EXPECT_EQ(state.createProfile(QStringLiteral("Travail")), QStringLiteral("exists"));
    EXPECT_FALSE(QFile::exists(log)) << "no browser was started";

    // Both refusals below must leave the file byte for byte as it was. The NUL sample is built
    // with an explicit length of 5, since otherwise the string would end at "Nul".
    const QByteArray before = Sandbox::readFile(firefox().profilesIniPath());
    // A command line or the file would end a name at its NUL; a line break would write a line of its own.
    EXPECT_EQ(state.createProfile(QString::fromUtf16(u"Nul\0x", 5)), Tr::invalidProfileName.fr);
    EXPECT_EQ(state.createProfile(QStringLiteral("two\nlines")), QStringLiteral("failed"));
    EXPECT_EQ(Sandbox::readFile(firefox().profilesIniPath()), before);
}

// A removed section leaves a gap the browser stops reading at: a new profile fills it.
TEST(GeckoProfileManagement, ANewSectionTakesTheFirstFreeNumber)
{
    Sandbox sandbox;
    const QString ini = firefox().profilesIniPath();
    // Numbers 0 and 2 are taken, so the first free one is 1.
    Sandbox::writeFile(ini, "[General]\nVersion=2\n\n[Profile0]\nName=a\nPath=x.a\n\n[Profile2]\nName=c\nPath=x.c\n");
    ASSERT_TRUE(QLRProfilesINI::addProfile(QStringLiteral("b"), ini));
    EXPECT_TRUE(Sandbox::readFile(ini).contains("[Profile1]\nName=b\nIsRelative=1\nPath="));
    // The new profile is listed last although its number is 1: the names are not ordered by
    // section number.
    EXPECT_EQ(QLRProfilesINI::profileNamesAtPath(ini), (QStringList{"a", "c", "b"}));

    // No file yet: one is written as the browser writes it.
    const QString fresh = sandbox.root() + QStringLiteral("/fresh/profiles.ini");
    QString folder;
    // The parent folder does not exist either and has to be made. The third argument receives the
    // new profile's folder, which must be the one a later lookup by name gives.
    ASSERT_TRUE(QLRProfilesINI::addProfile(QStringLiteral("Neu"), fresh, &folder));
    EXPECT_TRUE(Sandbox::readFile(fresh).startsWith("[General]\nStartWithLastProfile=1\nVersion=2\n\n[Profile0]\nName=Neu\n"));
    EXPECT_EQ(QLRProfilesINI::profileDirectoryForName(QStringLiteral("Neu"), fresh), folder);
}

TEST(GeckoProfileManagement, CreationWithoutAnInstalledVersionFails)
{
    Sandbox sandbox;
    Sandbox::writeProfilesIni(firefox().profilesIniPath(), {"default"});
    AppState state;
    // The profile file is there but no bundle was added, so the missing application alone makes
    // this fail.
    EXPECT_EQ(state.createProfile(QStringLiteral("new")), QStringLiteral("failed"));
}

TEST(GeckoProfileManagement, RenameEditsTheFileAndDeleteTrashesOnlyTheProfileFolder)
{
    Sandbox sandbox;
    // Sends the Trash to the place trashed() lists, inside the sandbox.
    sandbox.setEnv("XDG_DATA_HOME", sandbox.home() + QStringLiteral("/.local/share"));
    sandbox.addBundle(QStringLiteral("Firefox"));
    // The folders come back in the order of the names, so index 0 is "a", 1 is "b" and 2 is "c".
    const QStringList folders = Sandbox::writeProfilesIni(firefox().profilesIniPath(), {"a", "b", "c"});
    AppState state;
    // Stored under the profile's name, so the rename has to carry it over to the new one.
    state.setEmoji(QStringLiteral("🐝"), QStringLiteral("a"));

    // No language is set in this test, and the expected messages are the French ones.
    EXPECT_EQ(state.renameProfile(QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("Un profil « b » existe déjà."));
    // A NUL in the file makes the browser drop every profile after it on its next rewrite.
    EXPECT_EQ(state.renameProfile(QStringLiteral("a"), QString::fromUtf16(u"Nul\0x", 5)), Tr::invalidProfileName.fr);
    EXPECT_FALSE(Sandbox::readFile(firefox().profilesIniPath()).contains('\0'));
    EXPECT_EQ(state.renameProfile(QStringLiteral("a"), QStringLiteral("Abeille")), std::nullopt);
    EXPECT_EQ(state.profiles(), (QStringList{"Abeille", "b", "c"}));
    EXPECT_EQ(state.emoji(QStringLiteral("Abeille")), QStringLiteral("🐝"));
    // Only the name in the section changes. Moving the folder as well would break the Path that
    // leads to the profile's data.
    EXPECT_EQ(state.profileDirectory(QStringLiteral("Abeille")), folders.at(0)) << "the folder keeps its name";

    EXPECT_EQ(state.deleteProfile(QStringLiteral("nobody")), QStringLiteral("Profil « nobody » introuvable."));
    EXPECT_EQ(state.deleteProfile(QStringLiteral("b")), std::nullopt);
    EXPECT_EQ(state.profiles(), (QStringList{"Abeille", "c"}));
    EXPECT_FALSE(QDir(folders.at(1)).exists());
    // The count is the baseline for the end of the test, where it must still be 1.
    EXPECT_EQ(trashed(sandbox).size(), 1);

    // A hand-edited section pointing at the browser's own folder loses its
    // registration, but the folder holding every profile is not trashed.
    Sandbox::writeFile(firefox().profilesIniPath(),
                       Sandbox::readFile(firefox().profilesIniPath()) + "[Profile9]\nName=odd\nIsRelative=1\nPath=..\n");
    state.reload();
    // Read before the deletion, because a profile that is no longer registered has no folder to
    // look up. The ".." is resolved from the folder of profiles.ini and gives its parent.
    const QString odd = *state.profileDirectory(QStringLiteral("odd"));
    // A message does not mean that nothing happened: the section is gone, and the text reports
    // that the folder stayed.
    EXPECT_EQ(state.deleteProfile(QStringLiteral("odd")), Tr::profileFolderKept.fr.arg(odd));
    EXPECT_EQ(state.profiles(), (QStringList{"Abeille", "c"}));
    EXPECT_TRUE(QFile::exists(firefox().profilesIniPath()));
    EXPECT_TRUE(QDir(folders.at(2)).exists());
    EXPECT_EQ(trashed(sandbox).size(), 1);
}

TEST(GeckoProfileManagement, DeleteNeverTrashesAFolderHoldingOtherProfilesOrTheHome)
{
    Sandbox sandbox;
    sandbox.setEnv("XDG_DATA_HOME", sandbox.home() + QStringLiteral("/.local/share"));
    sandbox.addBundle(QStringLiteral("Firefox"));
    // Fixes the language, so that the messages can be compared with the English texts.
    platform::UserDefaults::standard().setValue(QStringLiteral("language"), QStringLiteral("en"));
    const QString base = QFileInfo(firefox().profilesIniPath()).absolutePath();
    const QString child = base + QStringLiteral("/Profiles/c.child");
    // Writing the file also creates the child's folder, and its content shows later whether
    // anything was moved.
    Sandbox::writeFile(child + QStringLiteral("/prefs.js"), "precious");
    const QString link = sandbox.root() + QStringLiteral("/linked");
    ASSERT_TRUE(QFile::link(base + QStringLiteral("/Profiles"), link));
    // Builds one section: index 0, "child", "Profiles/c.child" and true give [Profile0] with
    // IsRelative=1. The path is filled in last, so a percent sign in it is not taken for a
    // placeholder.
    auto section = [](int index, const char* name, const QString& path, bool relative) {
        return QStringLiteral("[Profile%1]\nName=%2\nIsRelative=%3\nPath=%4\n\n")
            .arg(index).arg(QLatin1String(name)).arg(relative ? 1 : 0).arg(path).toUtf8();
    };
    const std::pair<const char*, QString> keptFolders[] = {
        {"parent", base + QStringLiteral("/Profiles")}, // holds another profile's folder
        {"linked", link},                               // the same, through a symbolic link
        {"browser", base},                              // holds profiles.ini
        {"home", sandbox.home()},
        {"above", sandbox.root()},                      // holds the home folder
    };
    QByteArray ini = "[General]\nStartWithLastProfile=1\n\n" + section(0, "child", QStringLiteral("Profiles/c.child"), true);
    // The child holds number 0, so the others run from 1 to 5 without a gap.
    int index = 1;
    for (const auto& [name, folder] : keptFolders)
        ini += section(index++, name, folder, false);
    Sandbox::writeFile(firefox().profilesIniPath(), ini);
    AppState state;
    // One child and five kept folders. The test stops here if a section was not read, as the
    // deletions below would then fail for another reason.
    ASSERT_EQ(state.profiles().size(), 6);

    // Each deletion must do two things: drop the registration, and leave the folder with a message
    // that names it as the file gave it, link included.
    for (const auto& [name, folder] : keptFolders) {
        EXPECT_EQ(state.deleteProfile(QString::fromLatin1(name)), Tr::profileFolderKept.en.arg(folder)) << name;
        EXPECT_FALSE(state.profiles().contains(QString::fromLatin1(name))) << name << " is no longer registered";
        EXPECT_TRUE(QDir(folder).exists()) << name;
    }
    EXPECT_TRUE(trashed(sandbox).isEmpty());
    EXPECT_EQ(Sandbox::readFile(child + QStringLiteral("/prefs.js")), "precious");

    // The child goes last, because its registration is what makes "parent" and "linked" hold
    // another profile. Its success also shows that the Trash works, so the empty one above was due
    // to the refusals.
    EXPECT_EQ(state.deleteProfile(QStringLiteral("child")), std::nullopt);
    EXPECT_EQ(trashed(sandbox), QStringList{"c.child"});
}

// A hand-written Path= may point anywhere: a folder outside the browser's own
// place is the user's, and stays where it is.
TEST(GeckoProfileManagement, DeleteLeavesAFolderOutsideTheBrowsersPlace)
{
    Sandbox sandbox;
    sandbox.setEnv("XDG_DATA_HOME", sandbox.home() + QStringLiteral("/.local/share"));
    sandbox.addBundle(QStringLiteral("Firefox"));
    platform::UserDefaults::standard().setValue(QStringLiteral("language"), QStringLiteral("en"));
    const QString documents = sandbox.home() + QStringLiteral("/Documents");
    const QString outside = sandbox.root() + QStringLiteral("/elsewhere");
    Sandbox::writeFile(documents + QStringLiteral("/letter.txt"), "mine");
    Sandbox::writeFile(outside + QStringLiteral("/notes.txt"), "mine too");
    const QString base = QFileInfo(firefox().profilesIniPath()).absolutePath();
    const QString relativeToBase = QDir(base).relativeFilePath(documents); // ../../Documents
    // Makes sure that the relative path really climbs out of the browser's place; otherwise "rel"
    // would not test that case.
    ASSERT_TRUE(relativeToBase.startsWith(QStringLiteral("../")));
    // Three sections: one leaves the place by a relative path, one by an absolute path, and "own"
    // stays inside it.
    Sandbox::writeFile(firefox().profilesIniPath(),
                       QStringLiteral("[Profile0]\nName=rel\nIsRelative=1\nPath=%1\n\n"
                                      "[Profile1]\nName=abs\nIsRelative=0\nPath=%2\n\n"
                                      "[Profile2]\nName=own\nIsRelative=1\nPath=x.own\n")
                           .arg(relativeToBase, outside)
                           .toUtf8());
    // The folder has to exist for the last deletion to have something to move to the Trash.
    QDir().mkpath(base + QStringLiteral("/x.own"));
    AppState state;

    // Asked for while "rel" is still registered; the message is expected to name the resolved
    // folder, not the relative text of the file.
    const QString relFolder = *state.profileDirectory(QStringLiteral("rel"));
    EXPECT_EQ(state.deleteProfile(QStringLiteral("rel")), Tr::profileFolderOutsideKept.en.arg(relFolder));
    EXPECT_EQ(state.deleteProfile(QStringLiteral("abs")), Tr::profileFolderOutsideKept.en.arg(outside));
    EXPECT_EQ(Sandbox::readFile(documents + QStringLiteral("/letter.txt")), "mine");
    EXPECT_EQ(Sandbox::readFile(outside + QStringLiteral("/notes.txt")), "mine too");
    EXPECT_TRUE(trashed(sandbox).isEmpty());
    // The counterpart of the two refusals: a folder inside the browser's place is trashed without
    // a message.
    EXPECT_EQ(state.deleteProfile(QStringLiteral("own")), std::nullopt);
    EXPECT_EQ(trashed(sandbox), QStringList{"x.own"}) << "the Trash is kept for the browser's own folders";
}

TEST(GeckoProfileManagement, RealFirefoxCreatesTheProfile)
{
    if (!BrowserBundles::firefoxInstalled())
        GTEST_SKIP() << "firefox-esr is not installed";
    Sandbox sandbox;
    BrowserBundles::prepareEnvironment(sandbox);
    // The bundle must be in place before the state is built, since creation fails without an
    // installed version; the check on selectedVersion confirms that it was found.
    ASSERT_TRUE(BrowserBundles::makeFirefox(sandbox.applications()));
    AppState state;
    ASSERT_EQ(state.selectedVersion(), QStringLiteral("Firefox"));

    EXPECT_EQ(state.createProfile(QStringLiteral("Perso")), std::nullopt);
    EXPECT_EQ(state.createProfile(QStringLiteral("Work Stuff")), std::nullopt);
    EXPECT_EQ(state.profiles(), (QStringList{"Perso", "Work Stuff"}));
    const auto folder = state.profileDirectory(QStringLiteral("Work Stuff"));
    ASSERT_TRUE(folder);

    // Firefox finds the profile by its name in the file and runs in its folder.
    RealFirefox browser(sandbox);
    // The name is a single argument, so its space does not split it. With --screenshot Firefox
    // runs without a window, writes the picture and quits, so the run can end by itself within the
    // 60 seconds.
    const RealFirefox::Run run = browser.run({QStringLiteral("-P"), QStringLiteral("Work Stuff"), QStringLiteral("--screenshot"),
                                              sandbox.root() + QStringLiteral("/shot.png"), QStringLiteral("about:blank")},
                                             60000);
    EXPECT_TRUE(run.succeeded()) << run.output.toStdString();
    // Firefox writes prefs.js into the profile it runs with, so finding it here shows that this
    // folder was used and not one of its own making.
    EXPECT_TRUE(QFile::exists(*folder + QStringLiteral("/prefs.js"))) << run.output.toStdString();
    EXPECT_EQ(QLRProfilesINI::profileNamesAtPath(firefox().profilesIniPath()), (QStringList{"Perso", "Work Stuff"}))
        << "Firefox keeps both sections";
}

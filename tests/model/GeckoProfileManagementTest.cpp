#include "model/AppState.h"
#include "model/QLRProfilesINI.h"
#include "i18n/Tr.h"
#include "platform/UserDefaults.h"
#include "support/BrowserBundles.h"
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

QStringList trashed(const Sandbox& sandbox)
{
    return QDir(sandbox.home() + QStringLiteral("/.local/share/Trash/files")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
}

} // namespace

TEST(GeckoProfileManagement, CreationSucceedsOnlyWhenTheBrowserListedTheProfile)
{
    Sandbox sandbox;
    sandbox.addBundle(QStringLiteral("Firefox"), QStringLiteral("firefox"), QStringLiteral("1.0"), fakeEngine());
    Sandbox::writeProfilesIni(firefox().profilesIniPath(), {"default"});
    AppState state;
    AppState::setProfileCreationTimeout(3000);

    // The engine exits 0 without creating anything: not a success.
    EXPECT_EQ(state.createProfile(QStringLiteral("ghost")), QStringLiteral("failed"));

    sandbox.setEnv("FAKE_ENGINE_PROFILES_INI", firefox().profilesIniPath());
    EXPECT_EQ(state.createProfile(QStringLiteral(" Travail ")), std::nullopt);
    EXPECT_EQ(state.profiles(), (QStringList{"default", "Travail"}));
    EXPECT_EQ(state.selectedProfile(), QStringLiteral("Travail"));
    EXPECT_EQ(state.createProfile(QStringLiteral("Travail")), QStringLiteral("exists"));

    // A command line ends a name at its NUL: the browser would create "Nul".
    EXPECT_EQ(state.createProfile(QString::fromUtf16(u"Nul\0x", 5)), Tr::invalidProfileName.fr);
    EXPECT_FALSE(Sandbox::readFile(firefox().profilesIniPath()).contains("Nul"));

    // A name the browser takes as "name path" leaves it running: the wait is
    // bounded and the process ended.
    EXPECT_EQ(state.createProfile(QStringLiteral("with space")), QStringLiteral("failed"));
    EXPECT_EQ(state.profiles().size(), 2);
    AppState::setProfileCreationTimeout(30000);
}

TEST(GeckoProfileManagement, CreationWithoutAnInstalledVersionFails)
{
    Sandbox sandbox;
    Sandbox::writeProfilesIni(firefox().profilesIniPath(), {"default"});
    AppState state;
    EXPECT_EQ(state.createProfile(QStringLiteral("new")), QStringLiteral("failed"));
}

TEST(GeckoProfileManagement, RenameEditsTheFileAndDeleteTrashesOnlyTheProfileFolder)
{
    Sandbox sandbox;
    sandbox.setEnv("XDG_DATA_HOME", sandbox.home() + QStringLiteral("/.local/share"));
    sandbox.addBundle(QStringLiteral("Firefox"));
    const QStringList folders = Sandbox::writeProfilesIni(firefox().profilesIniPath(), {"a", "b", "c"});
    AppState state;
    state.setEmoji(QStringLiteral("🐝"), QStringLiteral("a"));

    EXPECT_EQ(state.renameProfile(QStringLiteral("a"), QStringLiteral("b")), QStringLiteral("Un profil « b » existe déjà."));
    EXPECT_EQ(state.renameProfile(QStringLiteral("a"), QStringLiteral("Abeille")), std::nullopt);
    EXPECT_EQ(state.profiles(), (QStringList{"Abeille", "b", "c"}));
    EXPECT_EQ(state.emoji(QStringLiteral("Abeille")), QStringLiteral("🐝"));
    EXPECT_EQ(state.profileDirectory(QStringLiteral("Abeille")), folders.at(0)) << "the folder keeps its name";

    EXPECT_EQ(state.deleteProfile(QStringLiteral("nobody")), QStringLiteral("Profil « nobody » introuvable."));
    EXPECT_EQ(state.deleteProfile(QStringLiteral("b")), std::nullopt);
    EXPECT_EQ(state.profiles(), (QStringList{"Abeille", "c"}));
    EXPECT_FALSE(QDir(folders.at(1)).exists());
    EXPECT_EQ(trashed(sandbox).size(), 1);

    // A hand-edited section pointing at the browser's own folder loses its
    // registration, but the folder holding every profile is not trashed.
    Sandbox::writeFile(firefox().profilesIniPath(),
                       Sandbox::readFile(firefox().profilesIniPath()) + "[Profile9]\nName=odd\nIsRelative=1\nPath=..\n");
    state.reload();
    const QString odd = *state.profileDirectory(QStringLiteral("odd"));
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
    platform::UserDefaults::standard().setValue(QStringLiteral("language"), QStringLiteral("en"));
    const QString base = QFileInfo(firefox().profilesIniPath()).absolutePath();
    const QString child = base + QStringLiteral("/Profiles/c.child");
    Sandbox::writeFile(child + QStringLiteral("/prefs.js"), "precious");
    const QString link = sandbox.root() + QStringLiteral("/linked");
    ASSERT_TRUE(QFile::link(base + QStringLiteral("/Profiles"), link));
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
    int index = 1;
    for (const auto& [name, folder] : keptFolders)
        ini += section(index++, name, folder, false);
    Sandbox::writeFile(firefox().profilesIniPath(), ini);
    AppState state;
    ASSERT_EQ(state.profiles().size(), 6);

    for (const auto& [name, folder] : keptFolders) {
        EXPECT_EQ(state.deleteProfile(QString::fromLatin1(name)), Tr::profileFolderKept.en.arg(folder)) << name;
        EXPECT_FALSE(state.profiles().contains(QString::fromLatin1(name))) << name << " is no longer registered";
        EXPECT_TRUE(QDir(folder).exists()) << name;
    }
    EXPECT_TRUE(trashed(sandbox).isEmpty());
    EXPECT_EQ(Sandbox::readFile(child + QStringLiteral("/prefs.js")), "precious");

    EXPECT_EQ(state.deleteProfile(QStringLiteral("child")), std::nullopt);
    EXPECT_EQ(trashed(sandbox), QStringList{"c.child"});
}

TEST(GeckoProfileManagement, RealFirefoxCreatesTheProfile)
{
    if (!BrowserBundles::firefoxInstalled())
        GTEST_SKIP() << "firefox-esr is not installed";
    Sandbox sandbox;
    BrowserBundles::prepareEnvironment(sandbox);
    ASSERT_TRUE(BrowserBundles::makeFirefox(sandbox.applications()));
    AppState state;
    ASSERT_EQ(state.selectedVersion(), QStringLiteral("Firefox"));

    EXPECT_EQ(state.createProfile(QStringLiteral("Perso")), std::nullopt);
    EXPECT_EQ(state.createProfile(QStringLiteral("Boulot")), std::nullopt);
    EXPECT_EQ(state.profiles(), (QStringList{"Boulot", "Perso"}));
    const auto folder = state.profileDirectory(QStringLiteral("Perso"));
    ASSERT_TRUE(folder);
    EXPECT_TRUE(QDir(*folder).exists());
}

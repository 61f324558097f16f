// The program's data and settings live in the user's XDG folders, and what an
// earlier build left under ~/Library is moved there once, without loss.
#include "platform/LegacyFolders.h"
#include "platform/Paths.h"
#include "platform/UserDefaults.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

TEST(XdgFolders, DataAndSettingsFollowTheXdgVariables)
{
    Sandbox sandbox;
    EXPECT_EQ(platform::applicationSupportDirectory(), sandbox.home() + QStringLiteral("/.local/share"));
    EXPECT_EQ(platform::preferencesDirectory(), sandbox.home() + QStringLiteral("/.config"));
    EXPECT_EQ(platform::UserDefaults(QStringLiteral("com.example.x")).filePath(),
              sandbox.home() + QStringLiteral("/.config/com.example.x.plist"));

    sandbox.setEnv("XDG_DATA_HOME", sandbox.root() + QStringLiteral("/data"));
    sandbox.setEnv("XDG_CONFIG_HOME", sandbox.root() + QStringLiteral("/config"));
    EXPECT_EQ(platform::applicationSupportDirectory(), sandbox.root() + QStringLiteral("/data"));
    EXPECT_EQ(platform::preferencesDirectory(), sandbox.root() + QStringLiteral("/config"));

    // A relative value is no place: the base directory specification says to ignore it.
    sandbox.setEnv("XDG_DATA_HOME", QStringLiteral("relative/data"));
    sandbox.setEnv("XDG_CONFIG_HOME", QStringLiteral("relative/config"));
    EXPECT_EQ(platform::applicationSupportDirectory(), sandbox.home() + QStringLiteral("/.local/share"));
    EXPECT_EQ(platform::preferencesDirectory(), sandbox.home() + QStringLiteral("/.config"));
}

TEST(XdgFolders, ApplicationsFolderIsOursWhenNoneIsNamed)
{
    Sandbox sandbox;
    EXPECT_EQ(platform::applicationsDirectory(), sandbox.applications());
    sandbox.unsetEnv("CORVELLE_APPLICATIONS_DIR");
    if (QDir(QStringLiteral("/Applications")).exists())
        GTEST_SKIP() << "this machine has /Applications";
    EXPECT_EQ(platform::applicationsDirectory(), sandbox.applicationSupport() + QStringLiteral("/Corvelle/Applications"));
}

TEST(XdgFolders, EarlierBuildsDataAndSettingsMoveOnce)
{
    Sandbox sandbox;
    const QString oldData = sandbox.home() + QStringLiteral("/Library/Application Support/Corvelle");
    const QString oldSettings = sandbox.home() + QStringLiteral("/Library/Preferences/com.corvelle.app.plist");
    Sandbox::writeFile(oldData + QStringLiteral("/avatars/Work.png"), "photo");
    Sandbox::writeFile(oldData + QStringLiteral("/UserData/brave/Perso/Default/Preferences"), "{}");
    Sandbox::writeFile(oldSettings, "settings");

    platform::moveLegacyUserFolders(QStringLiteral("com.corvelle.app"));

    const QString data = sandbox.applicationSupport() + QStringLiteral("/Corvelle");
    EXPECT_EQ(Sandbox::readFile(data + QStringLiteral("/avatars/Work.png")), "photo");
    EXPECT_EQ(Sandbox::readFile(data + QStringLiteral("/UserData/brave/Perso/Default/Preferences")), "{}");
    EXPECT_EQ(Sandbox::readFile(sandbox.preferences() + QStringLiteral("/com.corvelle.app.plist")), "settings");
    EXPECT_FALSE(QFileInfo::exists(oldData));
    EXPECT_FALSE(QFileInfo::exists(oldSettings));

    // Once moved, a second start has nothing to do and changes nothing.
    platform::moveLegacyUserFolders(QStringLiteral("com.corvelle.app"));
    EXPECT_EQ(Sandbox::readFile(sandbox.preferences() + QStringLiteral("/com.corvelle.app.plist")), "settings");
}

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

    EXPECT_EQ(Sandbox::readFile(data + QStringLiteral("/avatars/Old.png")), "old only");
    EXPECT_EQ(Sandbox::readFile(data + QStringLiteral("/avatars/Both.png")), "new both");
    EXPECT_EQ(Sandbox::readFile(oldData + QStringLiteral("/avatars/Both.png")), "old both"); // kept, not lost
    EXPECT_FALSE(QFileInfo::exists(oldData + QStringLiteral("/avatars/Old.png")));
    EXPECT_EQ(Sandbox::readFile(sandbox.preferences() + QStringLiteral("/com.corvelle.app.plist")), "new settings");
    EXPECT_EQ(Sandbox::readFile(sandbox.home() + QStringLiteral("/Library/Preferences/com.corvelle.app.plist")),
              "old settings");
}

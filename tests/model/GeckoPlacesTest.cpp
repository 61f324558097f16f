// Each Gecko family reads the profiles.ini its Linux build writes; Firefox's
// folder is chosen as Firefox itself chooses it, checked against the real one.
#include "model/AppFamily.h"
#include "support/RealFirefox.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

QString iniOf(const char* id)
{
    return AppFamilies::byId(QString::fromLatin1(id))->profilesIniPath();
}

struct Layout {
    const char* name;
    bool legacyFolder;  // ~/.mozilla/firefox exists
    bool configFolder;  // ~/.config/mozilla/firefox exists
    const char* expectedFolder;
};

const Layout kLayouts[] = {
    {"nothing yet", false, false, "/.config/mozilla/firefox"},
    {"only .mozilla", true, false, "/.mozilla/firefox"},
    {"only .config", false, true, "/.config/mozilla/firefox"},
    {"both", true, true, "/.mozilla/firefox"},
};

void lay(const Sandbox& sandbox, const Layout& layout)
{
    if (layout.legacyFolder)
        QDir().mkpath(sandbox.home() + QStringLiteral("/.mozilla/firefox"));
    if (layout.configFolder)
        QDir().mkpath(sandbox.home() + QStringLiteral("/.config/mozilla/firefox"));
}

} // namespace

TEST(GeckoPlaces, FirefoxFolderAsFirefoxChoosesIt)
{
    for (const Layout& layout : kLayouts) {
        Sandbox sandbox;
        lay(sandbox, layout);
        EXPECT_EQ(iniOf("firefox"), sandbox.home() + QLatin1String(layout.expectedFolder) + QStringLiteral("/profiles.ini"))
            << layout.name;
    }
    Sandbox sandbox;
    sandbox.setEnv("XDG_CONFIG_HOME", sandbox.root() + QStringLiteral("/cfg"));
    EXPECT_EQ(iniOf("firefox"), sandbox.root() + QStringLiteral("/cfg/mozilla/firefox/profiles.ini"));
}

TEST(GeckoPlaces, OtherFamiliesAtTheirLinuxPlaces)
{
    Sandbox sandbox;
    const QString home = sandbox.home();
    EXPECT_EQ(iniOf("thunderbird"), home + QStringLiteral("/.thunderbird/profiles.ini"));
    EXPECT_EQ(iniOf("palemoon"), home + QStringLiteral("/.moonchild productions/pale moon/profiles.ini"));
    EXPECT_EQ(iniOf("seamonkey"), home + QStringLiteral("/.mozilla/seamonkey/profiles.ini"));
    // A fork that predates the settings-folder place keeps its home-folder one.
    QDir().mkpath(home + QStringLiteral("/.librewolf"));
    EXPECT_EQ(iniOf("librewolf"), home + QStringLiteral("/.librewolf/profiles.ini"));
}

// Real Firefox creates a profile in each layout; the family must read the
// profiles.ini Firefox wrote.
TEST(GeckoPlaces, RealFirefoxWritesWhereTheFamilyReads)
{
    if (!RealFirefox::isInstalled())
        GTEST_SKIP() << RealFirefox::kExecutable << " is not installed";
    for (const Layout& layout : kLayouts) {
        Sandbox sandbox;
        lay(sandbox, layout);
        const QString ini = iniOf("firefox");
        const RealFirefox firefox(sandbox);
        ASSERT_TRUE(firefox.createProfile(QStringLiteral("placed"), 60000).succeeded()) << layout.name;
        EXPECT_TRUE(Sandbox::readFile(ini).contains("Name=placed")) << layout.name << " " << qPrintable(ini);
    }
}

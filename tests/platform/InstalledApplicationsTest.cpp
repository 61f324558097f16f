// The applications folder made from the applications installed on the
// system: from a fake system layout under a test root, and from the real
// firefox-esr and chromium packages.
#include "model/QLR.h"
#include "platform/IcnsFile.h"
#include "platform/InstalledApplications.h"
#include "platform/PropertyList.h"
#include "support/Sandbox.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Two names with the same inode on one file system are the same file, which is how the tests
// recognise a hard link. stat follows symbolic links, so the tests check separately that the name
// is not one. The result is 0 when stat fails.
ino_t inode(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

void writeExecutable(const QString& path, const QByteArray& content)
{
    Sandbox::writeFile(path, content);
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Rewrites the whole package database, with only the Firefox version open to change. Thunderbird
// is listed as removed with its configuration kept, so its version 1:9.0 must not turn up in a
// bundle.
void writeStatus(const QString& root, const QByteArray& firefoxVersion)
{
    Sandbox::writeFile(root + QStringLiteral("/var/lib/dpkg/status"),
                       "Package: chromium\nStatus: install ok installed\nVersion: 156.0-1\n\n"
                       "Package: firefox-esr\nStatus: install ok installed\nVersion: "
                           + firefoxVersion + "\n\n"
                           "Package: thunderbird\nStatus: deinstall ok config-files\nVersion: 1:9.0\n");
}

// A system with firefox-esr (entry, icon, package), chromium (entry, no
// icon) and thunderbird, whose program is a link to the real binary and
// whose package is removed (its version comes from application.ini).
struct FakeSystem {
    // The sandbox comes first because the two paths below are built from it, and members are
    // initialised in the order of their declaration.
    Sandbox sandbox;
    QString root = sandbox.root() + QStringLiteral("/system");
    QString folder = sandbox.root() + QStringLiteral("/apps");

    FakeSystem()
    {
        // Points the lookup of desktop entries at the fake system, so that the applications of the
        // machine running the test do not mix in.
        sandbox.setEnv("XDG_DATA_DIRS", root + QStringLiteral("/usr/share"));
        const QString firefox = root + QStringLiteral("/usr/lib/firefox-esr");
        writeExecutable(firefox + QStringLiteral("/firefox-esr"), "#!/bin/sh\necho firefox 1\n");
        Sandbox::writeFile(firefox + QStringLiteral("/libxul.so"), "xul");
        Sandbox::writeFile(firefox + QStringLiteral("/browser/omni.ja"), "omni");
        // Exec names the path as an installed system would, without the test root, although the
        // file lies under that root. The Chromium entry further down gives a bare program name
        // instead, so both forms are covered.
        Sandbox::writeFile(root + QStringLiteral("/usr/share/applications/firefox-esr.desktop"),
                           "[Desktop Entry]\nType=Application\nName=Firefox ESR\nIcon=firefox-esr\nExec=/usr/lib/firefox-esr/firefox-esr %u\n");
        QImage icon(64, 64, QImage::Format_ARGB32);
        // One even colour survives scaling, so the centre of the 512-pixel icon can later be
        // compared with this exact value.
        icon.fill(QColor(0xE6, 0x60, 0x00));
        QDir().mkpath(root + QStringLiteral("/usr/share/icons/hicolor/64x64/apps"));
        icon.save(root + QStringLiteral("/usr/share/icons/hicolor/64x64/apps/firefox-esr.png"));

        writeExecutable(root + QStringLiteral("/usr/lib/chromium/chromium"), "#!/bin/sh\necho chromium\n");
        Sandbox::writeFile(root + QStringLiteral("/usr/lib/chromium/resources.pak"), "pak");
        Sandbox::writeFile(root + QStringLiteral("/usr/share/applications/chromium.desktop"),
                           "[Desktop Entry]\nType=Application\nName=Chromium\nIcon=no-such-icon\nExec=chromium %U\n");

        // No desktop entry is written for this one, so it has to be found by its program. The
        // program is a relative link to thunderbird-bin in the same folder.
        const QString thunderbird = root + QStringLiteral("/usr/lib/thunderbird");
        writeExecutable(thunderbird + QStringLiteral("/thunderbird-bin"), "#!/bin/sh\necho thunderbird\n");
        QFile::link(QStringLiteral("thunderbird-bin"), thunderbird + QStringLiteral("/thunderbird"));
        Sandbox::writeFile(thunderbird + QStringLiteral("/application.ini"), "[App]\nVersion=153.9.0\nBuildID=2026\n");
        writeStatus(root, "153.9.0esr-1~deb12u1");
    }

    // Takes the bundle's name without its suffix. A missing or unreadable property list gives an
    // empty map, so a check on a value then fails with an empty string and does not crash.
    QVariantMap info(const QString& name) const
    {
        const auto plist = platform::readPropertyListFile(folder + QLatin1Char('/') + name + QStringLiteral(".app/Contents/Info.plist"));
        return plist ? plist->toMap() : QVariantMap();
    }
};

} // namespace

TEST(InstalledApplications, BundlesMadeFromAFakeSystem)
{
    FakeSystem system;
    // The result holds the names of the bundles built by this call. It is compared as a set
    // because the order does not matter here.
    const QStringList built = platform::InstalledApplications::bringInStep(system.folder, system.root);
    EXPECT_EQ(QSet<QString>(built.begin(), built.end()),
              QSet<QString>({QStringLiteral("Firefox ESR"), QStringLiteral("Chromium"), QStringLiteral("Thunderbird")}));

    const QVariantMap firefox = system.info(QStringLiteral("Firefox ESR"));
    EXPECT_EQ(firefox.value(QStringLiteral("CFBundleIdentifier")).toString(), QStringLiteral("org.mozilla.firefox"));
    EXPECT_EQ(firefox.value(QStringLiteral("CFBundleExecutable")).toString(), QStringLiteral("firefox-esr"));
    EXPECT_EQ(firefox.value(QStringLiteral("CFBundleShortVersionString")).toString(), QStringLiteral("153.9.0esr-1~deb12u1"));
    // The version is put together from application.ini: Version 153.9.0 and BuildID 2026 give
    // 153.9.0-2026.
    EXPECT_EQ(system.info(QStringLiteral("Thunderbird")).value(QStringLiteral("CFBundleShortVersionString")).toString(),
              QStringLiteral("153.9.0-2026"));

    const QString macos = system.folder + QStringLiteral("/Firefox ESR.app/Contents/MacOS/");
    const QString source = system.root + QStringLiteral("/usr/lib/firefox-esr/");
    // The main program is the installed file itself (hard link), the rest links.
    EXPECT_FALSE(QFileInfo(macos + QStringLiteral("firefox-esr")).isSymLink());
    EXPECT_EQ(inode(macos + QStringLiteral("firefox-esr")), inode(source + QStringLiteral("firefox-esr")));
    // The links lead to the installed files under the test root. A whole folder such as browser is
    // one link, not a folder of links.
    EXPECT_EQ(QFileInfo(macos + QStringLiteral("libxul.so")).symLinkTarget(), source + QStringLiteral("libxul.so"));
    EXPECT_EQ(QFileInfo(macos + QStringLiteral("browser")).symLinkTarget(), source + QStringLiteral("browser"));
    // A program that is a link in its folder becomes the real file it names.
    const QString thunderbird = system.folder + QStringLiteral("/Thunderbird.app/Contents/MacOS/thunderbird");
    // The bundle keeps the name thunderbird, but the file behind it is thunderbird-bin. Both
    // checks are needed, since the inode alone would also match through a symbolic link.
    EXPECT_FALSE(QFileInfo(thunderbird).isSymLink());
    EXPECT_EQ(inode(thunderbird), inode(system.root + QStringLiteral("/usr/lib/thunderbird/thunderbird-bin")));

    // The desktop entry's icon, as a 512 px entry of the icon set; a plain tile without one.
    for (const char* name : {"Firefox ESR", "Chromium"}) {
        const QByteArray icns = Sandbox::readFile(system.folder + QLatin1Char('/') + QLatin1String(name)
                                                  + QStringLiteral(".app/Contents/Resources/app.icns"));
        // The source icon is 64 pixels wide and Chromium's icon name leads to no file, yet both
        // bundles must hold a 512-pixel picture.
        const auto png = platform::pngFromIcns(icns, 512);
        ASSERT_TRUE(png) << name;
        const QImage image = QImage::fromData(*png);
        EXPECT_EQ(image.size(), QSize(512, 512)) << name;
        if (QLatin1String(name) == QLatin1String("Firefox ESR"))
            EXPECT_EQ(image.pixelColor(256, 256), QColor(0xE6, 0x60, 0x00));
    }

    // The program finds them as it finds applications in /Applications.
    system.sandbox.setEnv("CORVELLE_APPLICATIONS_DIR", system.folder);
    // The prefix is in lower case and the bundle's name is not, so the match must disregard case.
    EXPECT_EQ(QLR::installedAppNamesMatchingPrefixes({QStringLiteral("firefox")}), QStringList{QStringLiteral("Firefox ESR")});
}

TEST(InstalledApplications, KeptInStepWithUpgradesAndRemovals)
{
    FakeSystem system;
    platform::InstalledApplications::bringInStep(system.folder, system.root);
    const QString bundle = system.folder + QStringLiteral("/Firefox ESR.app");
    // The time of the property list serves as a witness: if the second call rewrote the bundle,
    // this time would move.
    const qint64 builtAt = QFileInfo(bundle + QStringLiteral("/Contents/Info.plist")).lastModified().toMSecsSinceEpoch();

    // Nothing changed: nothing is written.
    EXPECT_TRUE(platform::InstalledApplications::bringInStep(system.folder, system.root).isEmpty());
    EXPECT_EQ(QFileInfo(bundle + QStringLiteral("/Contents/Info.plist")).lastModified().toMSecsSinceEpoch(), builtAt);

    // An upgrade replaces the program by a rename and bumps the package.
    const QString program = system.root + QStringLiteral("/usr/lib/firefox-esr/firefox-esr");
    // The new program is a new file with its own inode. The bundle's hard link still holds the old
    // content after the swap, so the bundle must be rebuilt. Writing into the old file instead
    // would have changed the bundle as well and hidden the case.
    writeExecutable(program + QStringLiteral(".dpkg-new"), "#!/bin/sh\necho firefox 2\n");
    // QFile::rename does not replace an existing file, so the old one is removed first.
    QFile::remove(program);
    QFile::rename(program + QStringLiteral(".dpkg-new"), program);
    writeStatus(system.root, "153.10.0esr-1~deb12u1");
    // Chromium and Thunderbird did not change, so Firefox is the one name returned.
    EXPECT_EQ(platform::InstalledApplications::bringInStep(system.folder, system.root), QStringList{QStringLiteral("Firefox ESR")});
    EXPECT_EQ(system.info(QStringLiteral("Firefox ESR")).value(QStringLiteral("CFBundleShortVersionString")).toString(),
              QStringLiteral("153.10.0esr-1~deb12u1"));
    EXPECT_EQ(Sandbox::readFile(bundle + QStringLiteral("/Contents/MacOS/firefox-esr")), "#!/bin/sh\necho firefox 2\n");

    // Uninstalled: its bundle goes, and what the bundle linked to stays intact.
    QDir(system.root + QStringLiteral("/usr/lib")).rename(QStringLiteral("chromium"), QStringLiteral("removed-chromium"));
    // Renaming the install folder makes the program disappear from its place while its files stay
    // readable under the new name, which the checks at the end rely on.
    platform::InstalledApplications::bringInStep(system.folder, system.root);
    EXPECT_FALSE(QFileInfo::exists(system.folder + QStringLiteral("/Chromium.app")));
    QDir(system.root + QStringLiteral("/usr/lib")).rename(QStringLiteral("firefox-esr"), QStringLiteral("gone-firefox-esr"));
    platform::InstalledApplications::bringInStep(system.folder, system.root);
    EXPECT_FALSE(QFileInfo::exists(bundle));
    EXPECT_EQ(Sandbox::readFile(system.root + QStringLiteral("/usr/lib/gone-firefox-esr/libxul.so")), "xul");
    EXPECT_EQ(Sandbox::readFile(system.root + QStringLiteral("/usr/lib/gone-firefox-esr/browser/omni.ja")), "omni");
}

// The folder may hold things of the user's: a bundle put there by hand, one
// under the very name of ours, a link out of the folder, or the folder itself
// a link to the user's own applications folder. Only bundles made here are
// replaced or removed.
TEST(InstalledApplications, OnlyBundlesMadeHereAreReplacedOrRemoved)
{
    FakeSystem system;
    const QString apps = system.sandbox.home() + QStringLiteral("/Apps");
    Sandbox::writeFile(apps + QStringLiteral("/notes.txt"), "mine");
    Sandbox::writeFile(apps + QStringLiteral("/Mine.app/Contents/Info.plist"), "<plist/>");
    // This bundle has the name that the installed Chromium would get, but was not made by
    // bringInStep. It must win over ours and keep its content.
    Sandbox::writeFile(apps + QStringLiteral("/Chromium.app/Contents/MacOS/chromium"), "my own build");
    const QString elsewhere = system.sandbox.root() + QStringLiteral("/elsewhere");
    Sandbox::writeFile(elsewhere + QStringLiteral("/kept.txt"), "kept");
    ASSERT_TRUE(QFile::link(elsewhere, apps + QStringLiteral("/Linked.app")));
    // The applications folder is itself a link to the user's folder, so every bundle built below
    // lands among the user's own things.
    ASSERT_TRUE(QFile::link(apps, system.folder));

    Error error;
    QStringList leftInPlace;
    const QStringList built = platform::InstalledApplications::bringInStep(system.folder, system.root, &error, &leftInPlace);
    EXPECT_EQ(QSet<QString>(built.begin(), built.end()),
              QSet<QString>({QStringLiteral("Firefox ESR"), QStringLiteral("Thunderbird")}));
    // One bundle that cannot be built does not stop the others: Firefox and Thunderbird are made,
    // and the error names the one held back.
    EXPECT_TRUE(error.message.contains(QStringLiteral("Chromium.app"))) << error.message.toStdString();
    QStringList leftNames;
    for (const QString& path : leftInPlace)
        leftNames << QFileInfo(path).fileName();
    // Sorting makes the comparison independent of the order in which the folder was read.
    // Comparing lists rather than sets also catches a path reported twice.
    leftNames.sort();
    EXPECT_EQ(leftNames, QStringList({QStringLiteral("Chromium.app"), QStringLiteral("Linked.app"), QStringLiteral("Mine.app")}))
        << "the bundles not made here, each once";
    EXPECT_EQ(Sandbox::readFile(apps + QStringLiteral("/Chromium.app/Contents/MacOS/chromium")), "my own build");

    // Chromium is uninstalled, Firefox upgraded: our bundles change, nothing else.
    QDir(system.root + QStringLiteral("/usr/lib")).rename(QStringLiteral("chromium"), QStringLiteral("removed-chromium"));
    QDir(system.root + QStringLiteral("/usr/lib")).rename(QStringLiteral("thunderbird"), QStringLiteral("removed-thunderbird"));
    // The Firefox program stays the same file here; the changed package version alone must be
    // enough to rebuild its bundle.
    writeStatus(system.root, "153.10.0esr-1");
    EXPECT_EQ(platform::InstalledApplications::bringInStep(system.folder, system.root), QStringList{QStringLiteral("Firefox ESR")});
    EXPECT_FALSE(QFileInfo::exists(apps + QStringLiteral("/Thunderbird.app"))) << "ours, no longer installed";
    EXPECT_EQ(Sandbox::readFile(apps + QStringLiteral("/notes.txt")), "mine");
    EXPECT_EQ(Sandbox::readFile(apps + QStringLiteral("/Mine.app/Contents/Info.plist")), "<plist/>");
    // Chromium is no longer installed, which would remove a bundle of ours. This one stays because
    // it was not made here.
    EXPECT_EQ(Sandbox::readFile(apps + QStringLiteral("/Chromium.app/Contents/MacOS/chromium")), "my own build");
    EXPECT_TRUE(QFileInfo(apps + QStringLiteral("/Linked.app")).isSymLink());
    EXPECT_EQ(Sandbox::readFile(elsewhere + QStringLiteral("/kept.txt")), "kept");
    // The link to the user's folder must remain a link and not be replaced by a real folder.
    EXPECT_TRUE(QFileInfo(system.folder).isSymLink());
}

TEST(InstalledApplications, WatcherFollowsAChangedInstallFolder)
{
    FakeSystem system;
    platform::InstalledApplications::bringInStep(system.folder, system.root);
    platform::InstalledApplicationsWatcher watcher(system.folder, system.root, 200);
    EXPECT_TRUE(watcher.watchedPaths().contains(system.root + QStringLiteral("/usr/lib/firefox-esr")));
    // The spy is attached before anything changes, so a signal sent early is not missed.
    QSignalSpy changed(&watcher, &platform::InstalledApplicationsWatcher::applicationsChanged);

    // The package version is written before the new file. When the change in the watched install
    // folder is noticed, the database already holds the new version.
    writeStatus(system.root, "153.11.0esr-1");
    Sandbox::writeFile(system.root + QStringLiteral("/usr/lib/firefox-esr/libnew.so"), "new");
    // Waiting runs the event loop, which the watcher needs to notice the change and send its
    // signal. The first argument of the signal carries the names of the rebuilt bundles.
    ASSERT_TRUE(changed.wait(20000));
    EXPECT_EQ(changed.first().first().toStringList(), QStringList{QStringLiteral("Firefox ESR")});
    // The new library has no bundle entry until the rebuild, so finding its link shows that the
    // bundle was really brought up to date before the signal was seen.
    EXPECT_TRUE(QFileInfo(system.folder + QStringLiteral("/Firefox ESR.app/Contents/MacOS/libnew.so")).isSymLink());
}

TEST(InstalledApplications, RealFirefoxAndChromiumPackages)
{
    const bool firefox = QFileInfo(QStringLiteral("/usr/lib/firefox-esr/firefox-esr")).isExecutable();
    const bool chromium = QFileInfo(QStringLiteral("/usr/lib/chromium/chromium")).isExecutable();
    if (!firefox && !chromium)
        GTEST_SKIP() << "neither firefox-esr nor chromium is installed";
    Sandbox sandbox;
    const QString folder = sandbox.root() + QStringLiteral("/apps");
    Error error;
    // An empty root stands for the real system, while the bundles still go to a folder in the
    // sandbox. The error is kept to explain a missing bundle further down.
    platform::InstalledApplications::bringInStep(folder, QString(), &error);

    struct Case {
        bool installed;
        const char* bundle;
        const char* program;
        const char* versionPrefix; // what the program prints before its version
    };
    const Case cases[] = {{firefox, "Firefox ESR", "firefox-esr", "Mozilla Firefox "},
                          {chromium, "Chromium", "chromium", "Chromium "}};
    for (const Case& c : cases) {
        // One of the two packages is enough for the test to run; the row of the other is passed
        // over.
        if (!c.installed)
            continue;
        const QString bundle = folder + QLatin1Char('/') + QLatin1String(c.bundle) + QStringLiteral(".app");
        const auto info = platform::readPropertyListFile(bundle + QStringLiteral("/Contents/Info.plist"));
        ASSERT_TRUE(info) << c.bundle << " " << qPrintable(error.message);
        const QString version = info->toMap().value(QStringLiteral("CFBundleShortVersionString")).toString();
        // The package's version carries the program's own.
        QProcess run;
        // The program is started from inside its bundle, so this also shows that it finds its
        // libraries and data through the links. Chromium refuses to run as root without
        // --no-sandbox, and the same arguments serve for both programs.
        run.start(bundle + QStringLiteral("/Contents/MacOS/") + QLatin1String(c.program),
                  {QStringLiteral("--version"), QStringLiteral("--no-sandbox")});
        ASSERT_TRUE(run.waitForFinished(60000)) << c.bundle;
        const QString printed = QString::fromUtf8(run.readAllStandardOutput()).trimmed();
        ASSERT_TRUE(printed.startsWith(QLatin1String(c.versionPrefix))) << qPrintable(printed);
        // Cuts off the known prefix and keeps the first word. "Chromium 156.0 built on Debian"
        // becomes "156.0", and a package version of "156.0-1" starts with that. The package may
        // add its own revision at the end, so the two are not compared for equality.
        const QString upstream = printed.mid(int(qstrlen(c.versionPrefix))).section(QLatin1Char(' '), 0, 0);
        EXPECT_TRUE(version.startsWith(upstream)) << qPrintable(version) << " / " << qPrintable(upstream);
        EXPECT_TRUE(platform::pngFromIcns(Sandbox::readFile(bundle + QStringLiteral("/Contents/Resources/app.icns")), 512));
    }
}

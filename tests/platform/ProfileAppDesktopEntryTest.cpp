// A profile app's desktop entry: escaped so no name can add a line or a key,
// valid for desktop-file-validate, written, updated and removed with its bundle.
#include "platform/DesktopEntry.h"
#include "platform/DesktopEntryFile.h"
#include "platform/IcnsFile.h"
#include "platform/Paths.h"
#include "platform/ProfileAppDesktopEntry.h"
#include "platform/PropertyList.h"
#include "support/Sandbox.h"

#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The name is used both as the directory name and as the display name in Info.plist. A second call
// with the same name writes the icon and plist again at the same paths, which is how the update
// test rebuilds a bundle. The icon is one flat colour, so a single pixel is enough to recognise it
// later.
QString makeBundle(const Sandbox& sandbox, const QString& name, const QColor& color = QColor(0x34, 0xC7, 0x59))
{
    const QString bundle = sandbox.root() + QStringLiteral("/clones/") + name + QStringLiteral(".app");
    QImage icon(64, 64, QImage::Format_ARGB32);
    icon.fill(color);
    Sandbox::writeFile(bundle + QStringLiteral("/Contents/Resources/firefox.icns"), platform::icnsFromImage(icon));
    QVariantMap info;
    info.insert(QStringLiteral("CFBundleDisplayName"), name);
    info.insert(QStringLiteral("CFBundleExecutable"), QStringLiteral("corvelle-launch"));
    info.insert(QStringLiteral("CFBundleIconFile"), QStringLiteral("firefox.icns"));
    platform::writePropertyListFile(bundle + QStringLiteral("/Contents/Info.plist"), info);
    return bundle;
}

// An empty result means the entry is valid; otherwise the result is the tool's output, with stderr
// merged in. A missing tool gives a non-empty text, so the callers' checks fail instead of passing
// without having validated anything.
QString validate(const QString& path)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (tool.isEmpty())
        return QStringLiteral("(desktop-file-validate missing)");
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(tool, {path});
    run.waitForFinished(30000);
    return run.exitCode() == 0 ? QString() : QString::fromUtf8(run.readAll());
}

// Cuts each line at its first '=', so "Name=a=b" gives "Name", and the group header, which has no
// '=', is left out. Order and repeats are kept, so an injected "Exec=" line shows up as an extra
// key.
QStringList keysOf(const QByteArray& text)
{
    QStringList keys;
    for (const QByteArray& line : text.split('\n'))
        if (line.contains('='))
            keys << QString::fromUtf8(line.left(line.indexOf('=')));
    return keys;
}

} // namespace

// Each name is checked at three levels: the raw text for its line count and keys, the parsed entry
// for the exact name and bundle, and the written file with the external validator.
TEST(ProfileAppDesktopEntry, HostileNamesStayOneValue)
{
    Sandbox sandbox;
    const QStringList names = {
        QStringLiteral("Firefox \u2013 Work"),
        QStringLiteral("Firefox \u2013 a\nExec=rm -rf ~"),
        QStringLiteral("Firefox \u2013 a=b [Desktop Entry] c"),
        QStringLiteral("Firefox \u2013 [Desktop Action x]\n[Desktop Action x]"),
        QStringLiteral("Firefox \u2013 x;y;%u %f %%"),
        QStringLiteral("Firefox \u2013 back\\slash\ttab\rcr \"q\" 'q' $HOME `id`"),
    };
    const QStringList expectedKeys = {QStringLiteral("Type"), QStringLiteral("Version"), QStringLiteral("Name"),
                                      QStringLiteral("Icon"), QStringLiteral("Exec"), QStringLiteral("Terminal"),
                                      QStringLiteral("StartupNotify"), QStringLiteral("StartupWMClass"),
                                      QStringLiteral("X-Corvelle-Bundle")};
    for (const QString& name : names) {
        // A '/' would split the name into nested directories. The other awkward characters,
        // newlines included, stay in the bundle path, so the Exec and X-Corvelle-Bundle values
        // have to escape them as well.
        const QString bundle = makeBundle(sandbox, QString(name).replace(QLatin1Char('/'), QLatin1Char('-')));
        const QByteArray text = platform::profileAppEntryText(bundle, name);
        // Ten newlines are the group header plus the nine expected keys, each line ended by one.
        // An unescaped newline from the second name would make it eleven.
        EXPECT_EQ(text.count('\n'), 10) << qPrintable(name);
        EXPECT_EQ(keysOf(text), expectedKeys) << qPrintable(name);

        // Read back as a desktop reads it: the same name, the same bundle.
        const platform::DesktopEntryFile entry = platform::DesktopEntryFile::parse(text);
        EXPECT_EQ(entry.value(QStringLiteral("Name")), name) << qPrintable(name);
        EXPECT_EQ(entry.value(QStringLiteral("X-Corvelle-Bundle")), QDir::cleanPath(bundle));
        const auto exec = entry.execArguments();
        ASSERT_TRUE(exec) << qPrintable(name);
        QStringList plain;
        // A literal percent sign is doubled in Exec, where a single one starts a field code, and
        // execArguments leaves it doubled. Folding the pairs turns "%%u" back into the "%u" of the
        // bundle path. The loop takes a copy of each argument because replace changes the string
        // in place.
        for (QString argument : *exec)
            plain << argument.replace(QStringLiteral("%%"), QStringLiteral("%"));
        EXPECT_EQ(plain, QStringList({platform::toolPath(QStringLiteral("open")), QStringLiteral("-n"),
                                      QStringLiteral("-a"), QDir::cleanPath(bundle)}))
            << qPrintable(name);

        const QString path = sandbox.root() + QStringLiteral("/check.desktop");
        Sandbox::writeFile(path, text);
        EXPECT_TRUE(validate(path).isEmpty()) << qPrintable(name) << qPrintable(validate(path));
    }
}

// Two bundles are installed so that each change to one can be checked against the other:
// rebuilding or deleting the first must leave the second's entry in place.
TEST(ProfileAppDesktopEntry, WrittenUpdatedAndRemovedWithItsBundle)
{
    Sandbox sandbox;
    const QString work = makeBundle(sandbox, QStringLiteral("Firefox \u2013 Work"));
    const QString home = makeBundle(sandbox, QStringLiteral("Firefox \u2013 Home"));
    ASSERT_TRUE(platform::installProfileAppEntry(work));
    ASSERT_TRUE(platform::installProfileAppEntry(home));

    const QString entry = platform::profileAppEntryPath(work);
    EXPECT_TRUE(entry.startsWith(sandbox.applicationSupport() + QStringLiteral("/applications/corvelle-firefox-work-")));
    EXPECT_TRUE(validate(entry).isEmpty()) << qPrintable(validate(entry));
    const auto read = platform::DesktopEntryFile::read(entry);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->value(QStringLiteral("Name")), QStringLiteral("Firefox \u2013 Work"));
    EXPECT_EQ(read->value(QStringLiteral("StartupWMClass")), platform::profileAppWindowClass(work));
    EXPECT_EQ(read->value(QStringLiteral("Icon")), platform::profileAppEntryId(work));
    // Windows are matched to an entry through StartupWMClass, so two profile apps of the same
    // browser need different classes or a desktop would group them together.
    EXPECT_NE(platform::profileAppWindowClass(work), platform::profileAppWindowClass(home));
    const QString icon = platform::profileAppIconPath(work);
    EXPECT_TRUE(icon.startsWith(sandbox.applicationSupport() + QStringLiteral("/icons/hicolor/512x512/apps/")));
    // The bundle's icon is 64x64, so a size of 512x512 shows that it was scaled for the theme
    // directory. The centre pixel of a one-colour image keeps its colour through that.
    EXPECT_EQ(QImage(icon).size(), QSize(512, 512));
    EXPECT_EQ(QImage(icon).pixelColor(256, 256), QColor(0x34, 0xC7, 0x59));

    // The profile app rebuilt with a new colour and nickname: entry and icon follow.
    makeBundle(sandbox, QStringLiteral("Firefox \u2013 Work"), QColor(0xFF, 0x95, 0x00));
    // Only the display name and the icon change while the bundle path stays the same. The entry
    // and icon paths taken before the rebuild are read again below, so reinstalling has to
    // overwrite those files rather than add new ones under the new name.
    QVariantMap info = platform::readPropertyListFile(work + QStringLiteral("/Contents/Info.plist"))->toMap();
    info.insert(QStringLiteral("CFBundleDisplayName"), QStringLiteral("Firefox \u2013 Boulot"));
    platform::writePropertyListFile(work + QStringLiteral("/Contents/Info.plist"), info);
    ASSERT_TRUE(platform::installProfileAppEntry(work));
    EXPECT_EQ(platform::DesktopEntryFile::read(entry)->value(QStringLiteral("Name")), QStringLiteral("Firefox \u2013 Boulot"));
    EXPECT_EQ(QImage(icon).pixelColor(256, 256), QColor(0xFF, 0x95, 0x00));

    // Entries that are not a profile app's are never touched.
    const QString apps = platform::userApplicationsDirectory();
    // Both files share the directory and the "corvelle" prefix with the profile app entries but
    // carry no X-Corvelle-Bundle key, so a clean-up that went by file name alone would delete
    // them.
    Sandbox::writeFile(apps + QStringLiteral("/corvelle.desktop"), "[Desktop Entry]\nType=Application\nName=Corvelle\nExec=corvelle\n");
    Sandbox::writeFile(apps + QStringLiteral("/corvelle-notes.desktop"), "[Desktop Entry]\nType=Application\nName=Notes\nExec=notes\n");

    // The bundle has to be gone before the clean-up runs, since a missing bundle is what makes an
    // entry an orphan. The second bundle still exists, and so must its entry.
    QDir(work).removeRecursively();
    platform::removeOrphanProfileAppEntries();
    EXPECT_FALSE(QFileInfo::exists(entry));
    EXPECT_FALSE(QFileInfo::exists(icon));
    EXPECT_TRUE(QFileInfo::exists(platform::profileAppEntryPath(home)));
    EXPECT_TRUE(QFileInfo::exists(apps + QStringLiteral("/corvelle.desktop")));
    EXPECT_TRUE(QFileInfo::exists(apps + QStringLiteral("/corvelle-notes.desktop")));
}

TEST(ProfileAppDesktopEntry, WatcherRemovesTheEntryWhenTheBundleGoes)
{
    Sandbox sandbox;
    const QString work = makeBundle(sandbox, QStringLiteral("Firefox \u2013 Work"));
    ASSERT_TRUE(platform::installProfileAppEntry(work));
    platform::ProfileAppEntriesWatcher watcher(sandbox.root() + QStringLiteral("/clones"));
    QDir(work).removeRecursively();
    // The path is asked for after the bundle has been deleted, so this relies on
    // profileAppEntryPath giving the same answer without the bundle on disk.
    const QString entry = platform::profileAppEntryPath(work);
    // Nothing here calls the clean-up directly. qWaitFor runs the event loop while it polls, which
    // lets the watcher react, and it gives up after 20 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !QFileInfo::exists(entry); }, 20000));
}

TEST(ProfileAppDesktopEntry, WindowClassEnvironmentOnlyForProfileApps)
{
    Sandbox sandbox;
    const QString work = makeBundle(sandbox, QStringLiteral("Firefox \u2013 Work"));
    const QString executable = work + QStringLiteral("/Contents/MacOS/corvelle-launch");
    // Being inside a bundle is not enough: until the entry is installed, there is no window class
    // to announce and the list stays empty.
    EXPECT_TRUE(platform::windowClassEnvironment(executable).isEmpty());
    ASSERT_TRUE(platform::installProfileAppEntry(work));
    const QByteArray id = platform::profileAppEntryId(work).toUtf8();
    EXPECT_EQ(platform::windowClassEnvironment(executable),
              QList<QByteArray>({"MOZ_APP_REMOTINGNAME=" + id, "CHROME_DESKTOP=" + id + ".desktop"}));
    // The variables depend on the bundle around the executable, not on the launcher's name, and
    // the file need not exist: makeBundle creates no MacOS directory. The same program name
    // outside a bundle gets nothing.
    EXPECT_EQ(platform::windowClassEnvironment(work + QStringLiteral("/Contents/MacOS/firefox-esr")).size(), 2);
    EXPECT_TRUE(platform::windowClassEnvironment(QStringLiteral("/usr/bin/firefox-esr")).isEmpty());
}

// A profile app's entry written by a run from another place (a build tree)
// names that place's open tool: the next start rewrites it to this program's,
// keeping its name; entries that are already right are not rewritten.
TEST(ProfileAppDesktopEntry, EntriesOfAnotherBuildAreRewrittenAtStart)
{
    Sandbox sandbox;
    const QString work = makeBundle(sandbox, QStringLiteral("Firefox \u2013 Work; \"1\""));
    const QString home = makeBundle(sandbox, QStringLiteral("Firefox \u2013 Home"));
    // The tools directory is switched between the two installs, so the first entry names a stale
    // open tool and the second already names the current one. Only the first should be rewritten.
    sandbox.setEnv("CORVELLE_TOOLS_DIR", QStringLiteral("/old/checkout/build/bin"));
    ASSERT_TRUE(platform::installProfileAppEntry(work));
    sandbox.setEnv("CORVELLE_TOOLS_DIR", QStringLiteral("/usr/libexec/corvelle/bin"));
    ASSERT_TRUE(platform::installProfileAppEntry(home));
    const QString homeEntry = platform::profileAppEntryPath(home);
    const QDateTime homeWritten = QFileInfo(homeEntry).lastModified();
    // Lets the clock move on, so that a needless rewrite of the second entry would show as a later
    // modification time.
    QTest::qWait(20);

    platform::refreshProfileAppEntries();

    const auto entry = platform::DesktopEntryFile::read(platform::profileAppEntryPath(work));
    ASSERT_TRUE(entry);
    // An entry whose Exec cannot be parsed becomes an empty list here, which fails the comparison
    // instead of dereferencing an empty optional.
    EXPECT_EQ(entry->execArguments().value_or(QStringList()),
              QStringList({QStringLiteral("/usr/libexec/corvelle/bin/open"), QStringLiteral("-n"), QStringLiteral("-a"), work}));
    EXPECT_EQ(entry->value(QStringLiteral("Name")), QStringLiteral("Firefox \u2013 Work; \"1\""));
    EXPECT_EQ(QFileInfo(homeEntry).lastModified(), homeWritten);
    EXPECT_EQ(validate(platform::profileAppEntryPath(work)), QString());
}

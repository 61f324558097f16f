/*
 * Builds profile clones of a source application inside a sandbox and checks them on disk, often
 * through tools other than the builder's own code. A test fills an Inputs value, passes it to
 * build(), then reads the clone's property list, launcher, icon and signature. The CloneBuild
 * fixture gives each test a fresh source bundle and the path where the default inputs put their
 * clone. Reuse is told from rebuilding by a marker file that is planted in the clone after a build
 * and disappears when the clone is replaced. Several tests also take a listing or hash of the
 * source or its surroundings before a build and compare it afterwards, since a build may change
 * nothing but its own output.
 */
#include "clones/CloneFixtures.h"
#include "clones/QLRCloneBuilder.h"
#include "platform/ProfileAppDesktopEntry.h"
#include "platform/ExtendedAttributes.h"
#include "platform/PropertyList.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QProcess>
#include <QTest>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <functional>

using namespace clonetest;

namespace {

// Holds one field per argument of cloneForSourceApp. The defaults form a valid request once source
// is set, which SetUp does, so a test copies or edits the value and changes only what it is about.
struct Inputs {
    QString source;
    QString label = QStringLiteral("Firefox");
    QString profile = QStringLiteral("Work");
    // No value is different from a text: the clone then records the profile name as its banner, as
    // the test with odd profile names checks.
    std::optional<QString> banner = QStringLiteral("Boulot");
    QColor color = QColor(0x33, 0x66, 0x99);
    QString emoji = QStringLiteral("\U0001F98A");
    QString photo;
    QString badge;
    // An empty string makes the launcher pass -P and the profile name instead, which the test with
    // odd profile names relies on.
    QString args = QStringLiteral("-no-remote --profile '/profiles/work'");
};

// Gives the clone's path, or no value on failure. The error pointer may be null, in which case a
// failure is told only by the missing value.
std::optional<QString> build(const Inputs& in, Error* error = nullptr)
{
    return QLRCloneBuilder::cloneForSourceApp(in.source, in.label, in.profile, in.banner, in.color, in.emoji, in.photo,
                                              in.badge, in.args, error);
}

// The top-level string and integer entries of a property list, as plistutil
// (not our own reader) sees them.
QMap<QString, QString> plistutilStrings(const QString& path)
{
    // If the tool cannot be started or prints nothing, the reader gets no elements and the map
    // comes back empty, so the comparisons of expected values fail.
    QProcess tool;
    tool.start(QStringLiteral("plistutil"), {QStringLiteral("-i"), path, QStringLiteral("-f"), QStringLiteral("xml")});
    tool.waitForFinished();
    QMap<QString, QString> values;
    QXmlStreamReader xml(tool.readAllStandardOutput());
    QString key;
    // The plist element is at depth 1, its dict at 2 and the dict's own entries at 3. Keys inside
    // nested dictionaries lie deeper and are passed over.
    int depth = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            // readElementText also consumes the closing tag, so the end-element branch never sees
            // it and the depth has to be lowered here. Without that, the next entry would count as
            // depth 4 and be skipped. The key is kept until the string or integer that follows it
            // is stored.
            if (depth == 3 && xml.name() == QLatin1String("key"))
                key = xml.readElementText(), --depth;
            else if (depth == 3 && (xml.name() == QLatin1String("string") || xml.name() == QLatin1String("integer")))
                values.insert(key, xml.readElementText()), --depth;
        } else if (xml.isEndElement()) {
            --depth;
        }
    }
    return values;
}

// The members depend on their order: the source app is made from the sandbox, so the sandbox is
// constructed first and destroyed last. The clone path belongs to the default label and profile,
// so a test that changes either must use the path returned by build().
class CloneBuild : public ::testing::Test {
protected:
    Sandbox sandbox;
    SourceApp app = makeSourceApp(sandbox, QStringLiteral("Firefox"));
    Inputs in;
    QString clone;

    void SetUp() override
    {
        in.source = app.path;
        clone = QLRCloneBuilder::clonePathForAppLabel(in.label, in.profile);
        // The cache is reached through a static call, so what it holds could outlast one test. It
        // is cleared before each test so that none depends on which ran earlier.
        QLRCloneBuilder::resetSigningIdentityCache();
    }
    // The builder writes no such file, and its presence does not make a clone count as out of
    // date.
    QString marker() const { return clone + QStringLiteral("/Contents/marker"); }
    // Builds and reports whether the clone was rebuilt (the marker a rebuild wipes is gone).
    bool rebuilds(const Inputs& inputs)
    {
        // The marker is written again after each build, so calls can be chained and each one
        // reports on its own build only. The first call returns true because no marker exists yet.
        // A failed build is recorded as a test failure, but the call still goes on to look at the
        // marker.
        Error error;
        const auto path = build(inputs, &error);
        EXPECT_TRUE(path) << qPrintable(error.message);
        const bool rebuilt = !QFile::exists(marker());
        Sandbox::writeFile(marker(), "m");
        return rebuilt;
    }
};

} // namespace

TEST_F(CloneBuild, MakesAFinishedProfileApp)
{
    Sandbox::writeFile(app.path + QStringLiteral("/Contents/Resources/fr.lproj/InfoPlist.strings"), "x");
    Sandbox::writeFile(app.path + QStringLiteral("/Contents/Resources/fr.lproj/Other.strings"), "y");
    Sandbox::writeFile(app.path + QStringLiteral("/Contents/Resources/private.dat"), "p");
    QFile::setPermissions(app.path + QStringLiteral("/Contents/Resources/private.dat"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The target is relative to Contents/Resources, so the same text copied into the clone leads
    // to the clone's own engine and not to the source's.
    QFile::link(QStringLiteral("../MacOS/firefox"), app.path + QStringLiteral("/Contents/Resources/engine-link"));
    QVariantMap sourceInfo = readInfoPlist(app.path);
    // The key is added here so that its absence from the clone further down shows that the build
    // takes it out.
    sourceInfo.insert(QStringLiteral("CFBundleIconName"), QStringLiteral("AppIcon"));
    writeInfoPlist(app.path, sourceInfo);
    // Both snapshots come after the last edit of the source and before the build, so any
    // difference at the end of the test was made by the build.
    const QStringList sourceFiles = treeListing(app.path);
    const QByteArray sourcePlist = Sandbox::readFile(app.path + QStringLiteral("/Contents/Info.plist"));

    Error error;
    const auto path = build(in, &error);
    ASSERT_TRUE(path) << qPrintable(error.message);
    EXPECT_EQ(*path, sandbox.home() + QStringLiteral("/Applications/Corvelle/Firefox \u2013 Work.app"));

    // Info.plist: an XML property list with every edit, as another reader sees it.
    const QString plist = *path + QStringLiteral("/Contents/Info.plist");
    EXPECT_TRUE(Sandbox::readFile(plist).startsWith("<?xml"));
    const auto keys = plistutilStrings(plist);
    EXPECT_EQ(keys.value(QStringLiteral("CFBundleDisplayName")), QStringLiteral("Firefox \u2013 Work"));
    EXPECT_EQ(keys.value(QStringLiteral("CFBundleName")), QStringLiteral("Firefox \u2013 Work"));
    EXPECT_FALSE(keys.contains(QStringLiteral("CFBundleIconName")));
    // The identifier is the source's own one followed by .profile- and the slug of the profile
    // name, here work for Work. Each profile thus gets an identity apart from the source
    // application.
    EXPECT_EQ(keys.value(QStringLiteral("CFBundleIdentifier")), QStringLiteral("org.mozilla.firefox.profile-work"));
    EXPECT_EQ(keys.value(QStringLiteral("CFBundleExecutable")), QStringLiteral("corvelle-launch"));
    EXPECT_EQ(keys.value(QStringLiteral("QLRSourceVersion")), QStringLiteral("128.0"));
    EXPECT_EQ(keys.value(QStringLiteral("QLRColor")), QStringLiteral("#336699"));
    EXPECT_EQ(keys.value(QStringLiteral("QLRSourcePath")), app.path);
    // This must be raised together with the builder's version number. A clone that records another
    // number is rebuilt, as the case with version 18 shows.
    EXPECT_EQ(keys.value(QStringLiteral("QLRBuilderVersion")), QStringLiteral("19"));
    // A tab parts the label from the profile. This entry keeps the names as they were given,
    // unlike the bundle identifier, which only holds a slug.
    EXPECT_EQ(keys.value(QStringLiteral("QLRProfile")), QStringLiteral("Firefox\tWork"));
    EXPECT_EQ(keys.value(QStringLiteral("QLREmoji")), QStringLiteral("\U0001F98A"));
    EXPECT_EQ(keys.value(QStringLiteral("QLRBanner")), QStringLiteral("Boulot"));
    EXPECT_EQ(keys.value(QStringLiteral("QLRPhoto")), QStringLiteral("none"));

    // Launcher, policies, localised names, icon.
    const QString launcher = *path + QStringLiteral("/Contents/MacOS/corvelle-launch");
    // The expected text comes from the builder's own script function, so this checks that the
    // right version, executable, profile and arguments reach it and that the result is written
    // unchanged.
    EXPECT_EQ(QString::fromUtf8(Sandbox::readFile(launcher)),
              QLRCloneBuilder::launcherScriptForSourceApp(app.path, QStringLiteral("128.0"), QStringLiteral("firefox"),
                                                          in.profile, in.args));
    // Qt keeps owner, current user, group and others in four separate hex digits. The mask 0x7077
    // drops the digit for the current user, which depends on who runs the test, and 0x7055 is then
    // mode 0755.
    EXPECT_EQ(QFileInfo(launcher).permissions() & 0x7077, QFileDevice::Permissions(0x7055)); // 0755
    EXPECT_EQ(Sandbox::readFile(*path + QStringLiteral("/Contents/Resources/distribution/policies.json")),
              QByteArray("{\"policies\": {\"DisableAppUpdate\": true}}"));
    EXPECT_FALSE(QFile::exists(*path + QStringLiteral("/Contents/Resources/fr.lproj/InfoPlist.strings")));
    EXPECT_TRUE(QFile::exists(*path + QStringLiteral("/Contents/Resources/fr.lproj/Other.strings")));
    EXPECT_EQ(QImageReader(*path + QStringLiteral("/Contents/Resources/firefox.icns")).imageCount(), 10);

    // The rest is the source, links kept as links and modes kept.
    const QFileInfo link(*path + QStringLiteral("/Contents/Resources/engine-link"));
    EXPECT_TRUE(link.isSymLink());
    // The raw text of the link is compared, because QFileInfo resolves a target to an absolute
    // path and would hide a link that had been rewritten.
    EXPECT_EQ(platform::symbolicLinkTarget(link.filePath()), QStringLiteral("../MacOS/firefox"));
    EXPECT_EQ(QFileInfo(*path + QStringLiteral("/Contents/Resources/private.dat")).permissions() & 0x7077,
              QFileDevice::Permissions(0x6000));
    EXPECT_TRUE(QFileInfo(*path + QStringLiteral("/Contents/MacOS/firefox")).isExecutable());

    // Sealed, and the source untouched.
    EXPECT_EQ(QProcess::execute(binaryDir() + QStringLiteral("/bin/codesign"), {QStringLiteral("--verify"), *path}), 0);
    EXPECT_EQ(treeListing(app.path), sourceFiles);
    EXPECT_EQ(Sandbox::readFile(app.path + QStringLiteral("/Contents/Info.plist")), sourcePlist);
}

TEST_F(CloneBuild, EveryInputChangeRebuildsAndIdenticalInputsReuse)
{
    const QString photo = sandbox.root() + QStringLiteral("/photo.png");
    solidImage(64, Qt::green).save(photo);
    in.photo = photo;
    ASSERT_TRUE(rebuilds(in));
    // The time is that of the bundle folder itself. The marker is written inside Contents, so
    // planting it does not change this time, while a replaced bundle would be a new folder.
    const QDateTime built = QFileInfo(clone).lastModified();
    EXPECT_FALSE(rebuilds(in)) << "identical inputs";
    EXPECT_EQ(QFileInfo(clone).lastModified(), built) << "a reuse writes nothing";
    // The photo is recorded by its modification time in whole seconds, rounded. A file changed at
    // 1700000000600 milliseconds is stored as 1700000001.
    EXPECT_EQ(plistutilStrings(clone + QStringLiteral("/Contents/Info.plist")).value(QStringLiteral("QLRPhoto")),
              QString::asprintf("%.0f", double(QFileInfo(photo).lastModified().toMSecsSinceEpoch()) / 1000.0));

    // A second source bundle at another path, so that the later case can change the source
    // location.
    const SourceApp moved = makeSourceApp(sandbox, QStringLiteral("Elsewhere/Firefox"));
    // Each entry edits the inputs, the source, the photo or the clone itself. The edits pile up,
    // because nothing is put back between cases, so their order matters: the photo has to be
    // touched before it is removed, and the cases after the change of location work on the moved
    // bundle.
    const struct {
        const char* what;
        std::function<void(Inputs&)> change;
    } changes[] = {
        {"nickname", [](Inputs& i) { i.banner = QStringLiteral("Autre"); }},
        {"nickname cleared: the profile name", [](Inputs& i) { i.banner = std::nullopt; }},
        {"emoji", [](Inputs& i) { i.emoji = QStringLiteral("\U0001F431"); }},
        {"emoji removed", [](Inputs& i) { i.emoji.clear(); }},
        {"colour", [](Inputs& i) { i.color = QColor(0x33, 0x66, 0x98); }},
        {"launch arguments", [](Inputs& i) { i.args = QStringLiteral("-no-remote -P 'Work'"); }},
        {"photo touched", [&](Inputs&) {
             // Opening for reading and writing leaves the content alone, so only the time changes.
             // It goes back an hour, which shows that a differing time counts and not just a newer
             // one.
             QFile f(photo);
             f.open(QIODevice::ReadWrite);
             f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
         }},
        {"photo removed", [&](Inputs&) { QFile::remove(photo); }},
        {"source version", [&](Inputs&) {
             QVariantMap info = readInfoPlist(app.path);
             info.insert(QStringLiteral("CFBundleShortVersionString"), QStringLiteral("128.1"));
             writeInfoPlist(app.path, info);
         }},
        {"source location", [&](Inputs& i) { i.source = moved.path; }},
        {"builder version 18", [&](Inputs&) {
             // The edit is made in the clone and not in the source: a clone is judged by what its
             // own property list records.
             QVariantMap info = readInfoPlist(clone);
             info.insert(QStringLiteral("QLRBuilderVersion"), QStringLiteral("18"));
             writeInfoPlist(clone, info);
         }},
        {"launcher edited", [&](Inputs&) {
             // A blank line at the end changes nothing in how the shell runs the script, yet the
             // clone must be rebuilt, since the launcher has to match the expected text exactly.
             QFile f(clone + QStringLiteral("/Contents/MacOS/corvelle-launch"));
             f.open(QIODevice::Append);
             f.write("\n");
         }},
        {"launcher of an earlier release, checking every user's processes", [&](Inputs&) {
             const QString path = clone + QStringLiteral("/Contents/MacOS/corvelle-launch");
             QByteArray text = Sandbox::readFile(path);
             // Makes sure the replacement below has something to replace. Otherwise the launcher
             // would stay unchanged and the case would fail for a misleading reason. The assertion
             // leaves only this lambda, not the whole test.
             ASSERT_TRUE(text.contains("ps -U \"$(id -u)\" -ww "));
             Sandbox::writeFile(path, text.replace("ps -U \"$(id -u)\" -ww ", "ps -axww "));
         }},
        {"source icon replaced", [&](Inputs& i) {
             // The inputs already point to the moved bundle here, so the icon is replaced there
             // and not in the fixture's first source.
             Sandbox::writeFile(i.source + QStringLiteral("/Contents/Resources/firefox.icns"),
                                icnsWith({solidImage(128, Qt::red), solidImage(32, Qt::red)}));
         }},
        {"source icon removed", [&](Inputs& i) { QFile::remove(i.source + QStringLiteral("/Contents/Resources/firefox.icns")); }},
        {"key of another type", [&](Inputs&) {
             // The builder writes this key as a string, so a number in its place has to count as a
             // difference.
             QVariantMap info = readInfoPlist(clone);
             info.insert(QStringLiteral("QLRColor"), 336699);
             writeInfoPlist(clone, info);
         }},
    };
    for (const auto& c : changes) {
        // The first build must notice the change and the second must not. The second check would
        // fail if a value were stored in one form and compared in another, which would rebuild the
        // clone at each start.
        c.change(in);
        EXPECT_TRUE(rebuilds(in)) << c.what;
        EXPECT_FALSE(rebuilds(in)) << c.what << ", built again with the same inputs";
    }
    // Keys a clone may lack count as empty ("none" for the photo).
    QVariantMap info = readInfoPlist(clone);
    // The assertions pin the state the earlier cases left behind: the photo file is gone and the
    // emoji is cleared. Only then do the missing keys stand for the same values as the stored
    // ones, so that the clone is still current.
    ASSERT_EQ(info.value(QStringLiteral("QLRPhoto")).toString(), QStringLiteral("none"));
    ASSERT_EQ(info.value(QStringLiteral("QLREmoji")).toString(), QString());
    for (const char* key : {"QLRPhoto", "QLREmoji"})
        info.remove(QLatin1String(key));
    writeInfoPlist(clone, info);
    EXPECT_FALSE(rebuilds(in));
}

TEST_F(CloneBuild, SourceBundleVariations)
{
    const struct {
        const char* what;
        // Entries laid over the source's property list. A null value removes the key, and any
        // other value replaces it, whatever its type.
        QVariantMap info;
        QString expectVersion, expectIcon, expectExe;
        bool binary = false;
    } cases[] = {
        {"bundle version only", {{QStringLiteral("CFBundleShortVersionString"), QVariant()}, {QStringLiteral("CFBundleVersion"), QStringLiteral("20240101")}},
         QStringLiteral("20240101"), QStringLiteral("firefox.icns"), QStringLiteral("firefox")},
        {"version of the wrong type", {{QStringLiteral("CFBundleShortVersionString"), 128}, {QStringLiteral("CFBundleVersion"), QStringLiteral("7")}},
         QStringLiteral("7"), QStringLiteral("firefox.icns"), QStringLiteral("firefox")},
        {"no icon key: firefox.icns", {{QStringLiteral("CFBundleIconFile"), QVariant()}},
         QStringLiteral("128.0"), QStringLiteral("firefox.icns"), QStringLiteral("firefox")},
        {"icon name without extension", {{QStringLiteral("CFBundleIconFile"), QStringLiteral("app")}},
         QStringLiteral("128.0"), QStringLiteral("app.icns"), QStringLiteral("firefox")},
        {"icon key of the wrong type", {{QStringLiteral("CFBundleIconFile"), true}},
         QStringLiteral("128.0"), QStringLiteral("firefox.icns"), QStringLiteral("firefox")},
        {"other executable, binary Info.plist", {{QStringLiteral("CFBundleExecutable"), QStringLiteral("engine")}},
         QStringLiteral("128.0"), QStringLiteral("firefox.icns"), QStringLiteral("engine"), true},
        {"executable of the wrong type: firefox", {{QStringLiteral("CFBundleExecutable"), 5}},
         QStringLiteral("128.0"), QStringLiteral("firefox.icns"), QStringLiteral("firefox")},
    };
    int n = 0;
    for (const auto& c : cases) {
        // The name serves as both the source bundle's name and the profile, so each case gets a
        // clone of its own and never meets one left by the case before.
        const QString name = QStringLiteral("Variant%1").arg(++n);
        const SourceApp variant = makeSourceApp(sandbox, name);
        QVariantMap info = readInfoPlist(variant.path);
        // The two branches of the conditional return different types, a count and an iterator, so
        // both are cast to void to make the expression valid.
        for (auto it = c.info.cbegin(); it != c.info.cend(); ++it)
            it.value().isNull() ? void(info.remove(it.key())) : void(info.insert(it.key(), it.value()));
        platform::writePropertyListFile(variant.path + QStringLiteral("/Contents/Info.plist"), info,
                                        c.binary ? platform::PlistFormat::Binary : platform::PlistFormat::Xml);
        // Each variant gets a second executable and a second icon, so the names used by some cases
        // exist. The other cases must still pick the firefox files with these lying beside them.
        QFile::copy(variant.path + QStringLiteral("/Contents/MacOS/firefox"),
                    variant.path + QStringLiteral("/Contents/MacOS/engine"));
        QFile::copy(variant.path + QStringLiteral("/Contents/Resources/firefox.icns"),
                    variant.path + QStringLiteral("/Contents/Resources/app.icns"));
        Inputs inputs = in;
        inputs.source = variant.path;
        inputs.profile = name;
        Error error;
        const auto path = build(inputs, &error);
        ASSERT_TRUE(path) << c.what << ": " << qPrintable(error.message);
        const QVariantMap built = readInfoPlist(*path);
        EXPECT_EQ(built.value(QStringLiteral("QLRSourceVersion")).toString(), c.expectVersion) << c.what;
        EXPECT_EQ(QImageReader(*path + QStringLiteral("/Contents/Resources/") + c.expectIcon).imageCount(), 10) << c.what;
        // The line breaks on both sides make this match the whole assignment line and not a part
        // of a longer one.
        EXPECT_TRUE(Sandbox::readFile(*path + QStringLiteral("/Contents/MacOS/corvelle-launch"))
                        .contains("\nexe='" + c.expectExe.toUtf8() + "'\n"))
            << c.what;
    }

    // An empty label is "Firefox" in the file name and in the identity key.
    Inputs unlabelled = in;
    unlabelled.label.clear();
    const auto path = build(unlabelled);
    ASSERT_TRUE(path);
    EXPECT_EQ(QFileInfo(*path).fileName(), QStringLiteral("Firefox \u2013 Work.app"));
    EXPECT_EQ(readInfoPlist(*path).value(QStringLiteral("QLRProfile")).toString(), QStringLiteral("Firefox\tWork"));
}

TEST_F(CloneBuild, FailuresGiveTheirMessageAndNeverLeaveAHalfBuiltClone)
{
    // This clone is the one that the failing builds below must leave alone, and its property list
    // is kept to compare against.
    ASSERT_TRUE(build(in));
    const QByteArray builtPlist = Sandbox::readFile(clone + QStringLiteral("/Contents/Info.plist"));
    // Message, domain and code are compared exactly, so a change of wording in the builder has to
    // be made here too. Failures from the file system carry another domain and are checked
    // separately at the end.
    auto expectFailure = [&](const Inputs& inputs, const QString& message, const char* what) {
        Error error;
        EXPECT_FALSE(build(inputs, &error)) << what;
        EXPECT_EQ(error.domain, QStringLiteral("QLRCloneBuilder")) << what;
        EXPECT_EQ(error.code, 1) << what;
        EXPECT_EQ(error.message, message) << what;
    };

    // Before anything is written: the existing clone stays as it was.
    Inputs missing = in;
    missing.source = sandbox.applications() + QStringLiteral("/Gone.app");
    expectFailure(missing, QStringLiteral("Application introuvable : ") + missing.source, "source missing");
    Inputs invalid = in;
    invalid.color = QColor();
    expectFailure(invalid, QStringLiteral("Couleur invalide"), "colour");
    // Unreadable content and an empty file both have to end in the same message about the version.
    for (const QByteArray& plist : {QByteArray("garbage"), QByteArray()}) {
        const SourceApp broken = makeSourceApp(sandbox, QStringLiteral("Broken"));
        Sandbox::writeFile(broken.path + QStringLiteral("/Contents/Info.plist"), plist);
        Inputs inputs = in;
        inputs.source = broken.path;
        expectFailure(inputs, QStringLiteral("Version de l'application source illisible"), "version");
    }
    EXPECT_EQ(Sandbox::readFile(clone + QStringLiteral("/Contents/Info.plist")), builtPlist);
    EXPECT_FALSE(build(missing, nullptr)); // failures without an error pointer are silent

    // Executable missing from the copy (or named with a path): the copy is
    // removed, the previous clone (which may be running) stays as it was, and
    // asking again fails again rather than taking it for current.
    ASSERT_TRUE(platform::installProfileAppEntry(clone));
    const QString entry = platform::profileAppEntryPath(clone);
    const QByteArray entryText = Sandbox::readFile(entry);
    // The first name has no file in the copy. The second leads from Contents/MacOS back to an
    // engine that does exist, so checking for existence alone would accept it; it must be refused
    // because it is a path.
    for (const QString& exe : {QStringLiteral("ghost"), QStringLiteral("../MacOS/firefox")}) {
        const SourceApp noExe = makeSourceApp(sandbox, QStringLiteral("NoExe"));
        QVariantMap info = readInfoPlist(noExe.path);
        info.insert(QStringLiteral("CFBundleExecutable"), exe);
        writeInfoPlist(noExe.path, info);
        Inputs inputs = in;
        inputs.source = noExe.path;
        for (int attempt = 0; attempt < 2; ++attempt)
            expectFailure(inputs, QStringLiteral("Exécutable « %1 » introuvable dans le clone").arg(exe), "executable");
        EXPECT_EQ(Sandbox::readFile(clone + QStringLiteral("/Contents/Info.plist")), builtPlist) << "the previous clone stays";
        EXPECT_EQ(Sandbox::readFile(entry), entryText) << "and its desktop entry";
        // The bundle is removed so that the next name starts from a newly made source.
        QDir(noExe.path).removeRecursively();
    }

    // A build that fails after the copy (icon tool, signature) leaves the
    // previous clone in place, and the next build makes a finished one: a
    // half-built clone is never taken for an up-to-date one.
    ToolsFolder tools(sandbox);
    const struct {
        const char* tool;
        QByteArray script;
        QString message;
    } lateFailures[] = {
        {"iconutil", "exit 1", QStringLiteral("iconutil a échoué")},
        {"codesign", "echo 'bad identity' >&2; exit 1", QStringLiteral("codesign a échoué : bad identity\n")},
    };
    for (const auto& late : lateFailures) {
        // Read anew in each round, because the successful build at the end of the round before has
        // changed the clone's property list.
        const QByteArray previous = Sandbox::readFile(clone + QStringLiteral("/Contents/Info.plist"));
        // A new banner makes the clone out of date. Without it the build would be a plain reuse
        // and never reach the tool that is made to fail.
        in.banner = QString::fromLatin1(late.tool);
        tools.script(QString::fromLatin1(late.tool), late.script);
        expectFailure(in, late.message, late.tool);
        EXPECT_EQ(Sandbox::readFile(clone + QStringLiteral("/Contents/Info.plist")), previous) << late.tool;
        // The real tool is put back and the same inputs are built again. The new banner must now
        // be taken up, which fails if the broken attempt had left a clone that looks current.
        tools.restore(QString::fromLatin1(late.tool));
        ASSERT_TRUE(build(in)) << late.tool;
        EXPECT_EQ(QProcess::execute(binaryDir() + QStringLiteral("/bin/codesign"), {QStringLiteral("--verify"), clone}), 0)
            << late.tool;
        EXPECT_EQ(QImageReader(clone + QStringLiteral("/Contents/Resources/firefox.icns")).imageCount(), 10) << late.tool;
    }
    // Hidden entries are listed as well, because the builder's working folders start with a dot
    // and would otherwise go unnoticed.
    EXPECT_EQ(QDir(QLRCloneBuilder::clonesDirectory()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QFileInfo(clone).fileName()})
        << "nothing of the failed builds stays beside the clones";

    // A clones folder that cannot be made: the file manager's error.
    sandbox.setEnv("QLR_CLONES_DIR", app.path + QStringLiteral("/Contents/Info.plist/clones"));
    Error error;
    EXPECT_FALSE(build(in, &error));
    EXPECT_NE(error.domain, QStringLiteral("QLRCloneBuilder"));
    EXPECT_FALSE(error.message.isEmpty());
}

TEST_F(CloneBuild, OddProfileNamesStayInsideTheirClone)
{
    const QString outside = sandbox.root() + QStringLiteral("/outside");
    QDir().mkpath(outside);
    // The names cover path separators, both kinds of quotes, a line break, text outside ASCII, a
    // parent folder reference, a leading dash with shell expansions, and control characters. Each
    // could break the file name, the property list or the launcher script in its own way.
    const QStringList names = {
        QStringLiteral("a/b:c"),       QStringLiteral("Bob's \"best\""), QStringLiteral("two\nlines"),
        QStringLiteral("Travail Été"), QStringLiteral("\U0001F98A fox"),  QStringLiteral(".."),
        QStringLiteral("-rf $HOME `x`"), QStringLiteral("bell\x07 cr\r"),
    };
    // Taken before the first build and compared with the tree at the end of the test. The empty
    // folder made above is part of it.
    const QStringList before = treeListing(sandbox.root());
    const QString log = sandbox.root() + QStringLiteral("/engine.log");
    sandbox.setEnv("FAKE_ENGINE_LOG", log);
    sandbox.setEnv("FAKE_ENGINE_EXIT", QStringLiteral("1"));
    for (const QString& name : names) {
        Inputs inputs = in;
        inputs.profile = name;
        inputs.banner = std::nullopt;
        inputs.args.clear(); // the Gecko default, with the name in quotes
        Error error;
        const auto path = build(inputs, &error);
        ASSERT_TRUE(path) << qPrintable(name) << ": " << qPrintable(error.message);
        // The clone has to sit directly in the clones folder. A slash or a parent reference left
        // in the file name would change its parent.
        EXPECT_EQ(QFileInfo(*path).absolutePath(), QLRCloneBuilder::clonesDirectory()) << qPrintable(name);
        const QVariantMap info = readInfoPlist(*path);
        // Only the bell is taken out of the expected text. The carriage return stays, and since an
        // XML parser turns a raw one into a line feed, it has to be written as a character
        // reference to come back intact.
        QString storable = name;
        storable.remove(QLatin1Char('\x07')); // XML cannot hold it
        EXPECT_EQ(info.value(QStringLiteral("QLRProfile")).toString(), QStringLiteral("Firefox\t") + storable);
        EXPECT_EQ(info.value(QStringLiteral("QLRBanner")).toString(), storable);
        EXPECT_EQ(info.value(QStringLiteral("CFBundleIdentifier")).toString(),
                  QStringLiteral("org.mozilla.firefox.profile-") + QLRCloneBuilder::profileSlug(name));
        Sandbox::writeFile(*path + QStringLiteral("/Contents/marker"), "m");
        // The clone must be reused even when the stored name differs from the given one. The name
        // with a bell is recorded without it, so the comparison has to allow for what the file
        // cannot hold.
        EXPECT_TRUE(build(inputs));
        EXPECT_TRUE(QFile::exists(*path + QStringLiteral("/Contents/marker"))) << qPrintable(name) << ": not reused";

        // The launcher hands the name over intact.
        QFile::remove(log);
        QProcess sh;
        // The extra argument x comes after the profile name in the log and marks where the name
        // ends.
        sh.start(QStringLiteral("/bin/sh"), {*path + QStringLiteral("/Contents/MacOS/corvelle-launch"), QStringLiteral("x")});
        ASSERT_TRUE(sh.waitForFinished());
        const QStringList logged = QString::fromUtf8(Sandbox::readFile(log)).split(QLatin1Char('\n'));
        ASSERT_GE(logged.size(), 5) << qPrintable(name);
        const int at = logged.indexOf(QStringLiteral("-P"));
        ASSERT_GT(at, 0) << qPrintable(name);
        // A name may itself contain line breaks, so the lines after -P are joined again and cut at
        // the line x followed by a line that starts with two dashes. For the third name the log
        // holds -P, two, lines, x, and the joined text up to the cut is the two-line name again.
        EXPECT_EQ(logged.mid(at + 1).join(QLatin1Char('\n')).section(QStringLiteral("\nx\n--"), 0, 0), name);
    }
    // Nothing appeared outside the clones folder, the temporary iconsets, the
    // log, and the profile apps' desktop entries and icons.
    static const QStringList desktopFolders = {
        QStringLiteral("home/.local"), QStringLiteral("home/.local/share"), QStringLiteral("home/.local/share/applications"),
        QStringLiteral("home/.local/share/icons"), QStringLiteral("home/.local/share/icons/hicolor"),
        QStringLiteral("home/.local/share/icons/hicolor/512x512"), QStringLiteral("home/.local/share/icons/hicolor/512x512/apps")};
    QStringList after = treeListing(sandbox.root());
    // Paths are relative to the sandbox root. The folder that holds the clones is dropped from
    // both lists, and the other expected additions only from the later one, so anything else that
    // is new, or missing, makes the lists differ.
    after.removeIf([](const QString& p) {
        return p.startsWith(QLatin1String("home/Applications")) || p == QLatin1String("engine.log")
            || desktopFolders.contains(p)
            || p.startsWith(QLatin1String("home/.local/share/applications/corvelle-firefox-"))
            || p.startsWith(QLatin1String("home/.local/share/icons/hicolor/512x512/apps/corvelle-firefox-"));
    });
    QStringList expected = before;
    expected.removeIf([](const QString& p) { return p.startsWith(QLatin1String("home/Applications")); });
    EXPECT_EQ(after, expected);
}

TEST_F(CloneBuild, LinksInTheSourceNeverLeadAWriteOutside)
{
    // A source whose icon, launcher name and localisation folder are links to
    // files elsewhere: the clone replaces the links, the files stay as they were.
    const QString outside = sandbox.root() + QStringLiteral("/outside");
    // These files stand for things outside the bundle. The links made below lead to them from the
    // places where the build writes its icon, launcher, policies and localised names, and from the
    // engine it signs.
    Sandbox::writeFile(outside + QStringLiteral("/firefox.icns"), icnsWith({solidImage(64, Qt::blue)}));
    Sandbox::writeFile(outside + QStringLiteral("/launch"), "keep");
    Sandbox::writeFile(outside + QStringLiteral("/fr.lproj/InfoPlist.strings"), "keep");
    Sandbox::writeFile(outside + QStringLiteral("/distribution/readme"), "keep");
    Sandbox::writeFile(outside + QStringLiteral("/engine"), Sandbox::readFile(fakeEnginePath()));
    QFile::setPermissions(outside + QStringLiteral("/engine"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const QString resources = app.path + QStringLiteral("/Contents/Resources/");
    QFile::remove(resources + QStringLiteral("firefox.icns"));
    QFile::link(outside + QStringLiteral("/firefox.icns"), resources + QStringLiteral("firefox.icns"));
    QFile::link(outside + QStringLiteral("/fr.lproj"), resources + QStringLiteral("fr.lproj"));
    QFile::link(outside + QStringLiteral("/distribution"), resources + QStringLiteral("distribution"));
    QFile::link(outside + QStringLiteral("/launch"), app.path + QStringLiteral("/Contents/MacOS/corvelle-launch"));
    QFile::remove(app.path + QStringLiteral("/Contents/MacOS/firefox"));
    QFile::link(outside + QStringLiteral("/engine"), app.path + QStringLiteral("/Contents/MacOS/firefox"));
    // Each line pairs a path with the file's content in hex, so an added, removed or altered file
    // changes the list, and binary content stays printable in a failure message.
    const auto snapshot = [&] {
        QStringList state;
        for (const QString& f : treeListing(outside))
            state << f + QLatin1Char('=') + QString::fromLatin1(Sandbox::readFile(outside + QLatin1Char('/') + f).toHex());
        return state;
    };
    const QStringList before = snapshot();

    Error error;
    const auto path = build(in, &error);
    ASSERT_TRUE(path) << qPrintable(error.message);
    EXPECT_EQ(snapshot(), before);
    // Signing through the link would add extended attributes to the file outside. Content alone
    // would not show that, so the attribute names are checked apart from the snapshot.
    EXPECT_EQ(platform::extendedAttributeNames(outside + QStringLiteral("/engine")), QStringList()); // not signed
    EXPECT_FALSE(QFileInfo(*path + QStringLiteral("/Contents/MacOS/corvelle-launch")).isSymLink());
    EXPECT_FALSE(QFileInfo(*path + QStringLiteral("/Contents/Resources/firefox.icns")).isSymLink());
    EXPECT_EQ(QImageReader(*path + QStringLiteral("/Contents/Resources/firefox.icns")).imageCount(), 10);

    // An icon named with a way out of the bundle is refused.
    QVariantMap info = readInfoPlist(app.path);
    info.insert(QStringLiteral("CFBundleIconFile"), QStringLiteral("../../../../outside/firefox.icns"));
    writeInfoPlist(app.path, info);
    // The changed banner makes the existing clone out of date, so the build has to go on to the
    // icon and cannot end in a reuse.
    in.banner = QStringLiteral("Rebuild");
    EXPECT_FALSE(build(in, &error));
    EXPECT_TRUE(error.message.startsWith(QStringLiteral("Icône illisible"))) << qPrintable(error.message);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(CloneBuild, SourceWithoutIconGetsTheDrawnTileAndALogLine)
{
    QFile::remove(app.path + QStringLiteral("/Contents/Resources/firefox.icns"));
    // The first round has no icon file at all. The second has the first 40 bytes of one, which is
    // too short to hold a whole image, so the file exists but cannot be read.
    for (const char* iconFile : {"missing", "truncated"}) {
        if (QLatin1String(iconFile) == QLatin1String("truncated"))
            Sandbox::writeFile(app.path + QStringLiteral("/Contents/Resources/firefox.icns"),
                               icnsWith({solidImage(128, Qt::blue)}).left(40));
        // The banner differs between the rounds, so the second one is a real build and not a reuse
        // of the first clone.
        in.banner = QString::fromLatin1(iconFile);
        testing::internal::CaptureStderr();
        Error error;
        const auto path = build(in, &error);
        // The capture ends before the assertion that may leave the test, so standard error is
        // never left redirected.
        const std::string log = testing::internal::GetCapturedStderr();
        ASSERT_TRUE(path) << iconFile << ": " << qPrintable(error.message);
        EXPECT_NE(log.find("[Corvelle] icône source illisible"), std::string::npos) << iconFile << ": " << log;
        QImageReader reader(*path + QStringLiteral("/Contents/Resources/firefox.icns"));
        EXPECT_EQ(reader.imageCount(), 10) << iconFile;
        // The images are compared by width because their order in the file is not relied on. A
        // null image has width 0, so the first readable one is always taken.
        QImage largest;
        for (int i = 0; i < reader.imageCount(); ++i) {
            reader.jumpToImage(i);
            const QImage image = reader.read();
            if (image.width() > largest.width())
                largest = image;
        }
        // The sample points below are coordinates in a 1024 pixel image, so the size has to be
        // right before any pixel is read.
        ASSERT_EQ(largest.width(), 1024) << iconFile;
        // The tile in the profile colour at the top, the dark banner at the bottom.
        const QColor top = largest.pixelColor(512, 100);
        EXPECT_LE(std::abs(top.red() - in.color.red()) + std::abs(top.green() - in.color.green())
                      + std::abs(top.blue() - in.color.blue()), 12)
            << iconFile;
        EXPECT_LT(qGray(largest.pixel(150, 880)), 40) << iconFile;
        EXPECT_EQ(QProcess::execute(binaryDir() + QStringLiteral("/bin/codesign"), {QStringLiteral("--verify"), *path}), 0);
    }
}

TEST_F(CloneBuild, SharedFilesOfTheSourceAreNeverWrittenThrough)
{
    // On one file system without block sharing, the clone's files are the
    // source's own (hard links), except those the build must change.
    const QString attributed = app.path + QStringLiteral("/Contents/Resources/tagged.dat");
    Sandbox::writeFile(attributed, "tagged");
    // Some file systems do not take user attributes. The call then returns false and the check on
    // the tagged file is left out.
    const bool attributes = platform::setExtendedAttribute(attributed, QStringLiteral("user.origin"), "source");
    // Hard links share content and attributes alike, so both are recorded: a hash of the content
    // and the names of the attributes. A write through a shared file would show in one or the
    // other.
    auto state = [&] {
        QStringList files;
        for (const QString& f : treeListing(app.path)) {
            const QString path = app.path + QLatin1Char('/') + f;
            files << f + QLatin1Char('=') + QString::fromLatin1(QCryptographicHash::hash(Sandbox::readFile(path), QCryptographicHash::Sha256).toHex())
                    + QLatin1Char(' ') + platform::extendedAttributeNames(path).value_or(QStringList()).join(QLatin1Char(','));
        }
        return files;
    };
    const QStringList before = state();
    // Two paths with the same inode number on one file system are the same file, so a write
    // through either of them reaches both.
    const auto inode = [](const QString& path) { return inodeOf(path); };

    Error error;
    const auto path = build(in, &error);
    ASSERT_TRUE(path) << qPrintable(error.message);
    EXPECT_EQ(inode(*path + QStringLiteral("/Contents/MacOS/firefox")), inode(app.path + QStringLiteral("/Contents/MacOS/firefox")))
        << "the engine is shared, not copied";
    // The build edits Info.plist, so the clone needs a file of its own here. Sharing it would
    // carry the new identifier and launcher name into the source.
    EXPECT_NE(inode(*path + QStringLiteral("/Contents/Info.plist")), inode(app.path + QStringLiteral("/Contents/Info.plist")));
    if (attributes)
        EXPECT_NE(inode(*path + QStringLiteral("/Contents/Resources/tagged.dat")), inode(attributed))
            << "a file with attributes is copied: clearing them must not reach the source";
    EXPECT_EQ(state(), before) << "signing, clearing attributes and rewriting left the source as it was";
    // The engine must pass verification by itself as well as within the bundle, although the check
    // above shows that its content and attribute names in the source did not change.
    EXPECT_EQ(QProcess::execute(binaryDir() + QStringLiteral("/bin/codesign"),
                                {QStringLiteral("--verify"), *path + QStringLiteral("/Contents/MacOS/firefox")}),
              0);
    EXPECT_EQ(QProcess::execute(binaryDir() + QStringLiteral("/bin/codesign"), {QStringLiteral("--verify"), *path}), 0);
}

TEST_F(CloneBuild, LeftoversOfDeadBuildsAreClearedAtStart)
{
    // Sends the search for leftover icon folders to a folder inside the sandbox instead of the
    // system's temporary one.
    sandbox.setEnv("TMPDIR", sandbox.root() + QStringLiteral("/tmp"));
    QProcess gone;
    gone.start(QStringLiteral("/bin/true"));
    gone.waitForFinished();
    // QProcess reports 0 once its process has ended, and the fixed number is then used for a
    // process that is no longer there.
    const QString dead = QString::number(gone.processId() ? gone.processId() : 999999);
    const QString dir = QLRCloneBuilder::clonesDirectory();
    const QString tmp = sandbox.root() + QStringLiteral("/tmp");
    // Both names carry the number of the process that made them. The build folder is given nested
    // content, so clearing it has to work recursively.
    const QStringList leftovers = {dir + QStringLiteral("/.corvelle-build-") + dead + QStringLiteral("/Firefox \u2013 Work.app/Contents"),
                                   tmp + QStringLiteral("/qlr-icon-") + dead + QStringLiteral(".iconset")};
    // Process 1 is running as long as the system is, so its folders must stay. The names ending in
    // x and notes carry no process number, so they are not taken for leftovers even though they
    // share the prefix.
    const QStringList alive = {dir + QStringLiteral("/.corvelle-build-1/Firefox \u2013 Work.app/Contents"),
                               tmp + QStringLiteral("/qlr-icon-1.iconset"), tmp + QStringLiteral("/qlr-icon-x.iconset"),
                               dir + QStringLiteral("/.corvelle-build-notes")};
    for (const QString& path : leftovers + alive)
        QDir().mkpath(path);
    QLRCloneBuilder::removeStaleBuildLeftovers();
    EXPECT_FALSE(QFile::exists(dir + QStringLiteral("/.corvelle-build-") + dead));
    EXPECT_FALSE(QFile::exists(leftovers[1]));
    for (const QString& path : alive)
        EXPECT_TRUE(QFile::exists(path)) << qPrintable(path) << ": a running process's, or not ours";
}

TEST_F(CloneBuild, ASourceReadOnceHasItsNextVersionSeen)
{
    // The source's Info.plist is read once per version of the file, once the
    // file has settled (no write in the last two seconds).
    QTest::qWait(2500);
    ASSERT_TRUE(rebuilds(in));
    EXPECT_FALSE(rebuilds(in));
    QVariantMap info = readInfoPlist(app.path);
    info.insert(QStringLiteral("CFBundleShortVersionString"), QStringLiteral("129.0"));
    // The same file gets a new version after it has been read. The second wait lets this version
    // settle too, so the rebuild shows that a remembered reading is dropped when the file changes,
    // and the last call shows that the new one is then kept.
    writeInfoPlist(app.path, info);
    QTest::qWait(2500);
    EXPECT_TRUE(rebuilds(in));
    EXPECT_EQ(readInfoPlist(clone).value(QStringLiteral("QLRSourceVersion")).toString(), QStringLiteral("129.0"));
    EXPECT_FALSE(rebuilds(in));
}

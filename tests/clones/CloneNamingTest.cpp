/*
 * Checks what a profile name turns into: a file name, an identity key and a slug, and where the
 * resulting profile apps are kept. The naming tests call the builder's path functions directly,
 * the migration test prepares old folders and looks where their content ends up. The last two
 * tests build real profile apps from a sandboxed source application, then read the property lists
 * and desktop entries back to see that each still leads to its own app.
 */
#include "clones/CloneFixtures.h"
#include "clones/QLRCloneBuilder.h"
#include "platform/DesktopEntryFile.h"
#include "platform/ProfileAppDesktopEntry.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <gtest/gtest.h>

TEST(CloneNaming, FileNameIsSanitisedWhileTheIdentityKeyKeepsTheName)
{
    Sandbox sandbox;
    EXPECT_EQ(QLRCloneBuilder::clonesDirectory(), sandbox.home() + QStringLiteral("/Applications/Corvelle"));
    // A name that needs no change gets the plain file name, without a suffix.
    EXPECT_EQ(QLRCloneBuilder::clonePathForAppLabel(QStringLiteral("Firefox"), QStringLiteral("a-b-c")),
              sandbox.home() + QStringLiteral("/Applications/Corvelle/Firefox \u2013 a-b-c.app"));
    // This name would also become "a-b-c", so a "~" suffix sets it apart. Only the part before the
    // suffix is fixed here.
    EXPECT_TRUE(QLRCloneBuilder::clonePathForAppLabel(QStringLiteral("Firefox"), QStringLiteral("a/b:c"))
                    .startsWith(sandbox.home() + QStringLiteral("/Applications/Corvelle/Firefox \u2013 a-b-c ~")));
    // The key joins label and name with a tab and keeps the name as typed, so it still tells apart
    // names whose file names look alike.
    EXPECT_EQ(QLRCloneBuilder::identityKeyForAppLabel(QStringLiteral("Firefox"), QStringLiteral("a/b:c")),
              QStringLiteral("Firefox\ta/b:c"));
    // Only "/", ":" and the control characters no file can carry change;
    // quotes, newlines, accents and emoji stay.
    const QString odd = QStringLiteral("l'\"é\"\n\U0001F98A");
    EXPECT_EQ(QLRCloneBuilder::sanitizeFileName(odd), odd);
    EXPECT_EQ(QLRCloneBuilder::sanitizeFileName(QStringLiteral("Pro/Lab:2")), QStringLiteral("Pro-Lab-2"));
    // Each control character becomes one dash, U+0085 included.
    EXPECT_EQ(QLRCloneBuilder::sanitizeFileName(QStringLiteral("a\x1b\x07\u0085b")), QStringLiteral("a---b"));
}

// A leading "~" is not expanded to the home folder. The second value also shows that the variable
// is read again on each call, not remembered.
TEST(CloneNaming, ClonesFolderFromTheEnvironmentIsTakenLiterally)
{
    Sandbox sandbox;
    sandbox.setEnv("QLR_CLONES_DIR", QStringLiteral("~/elsewhere"));
    EXPECT_EQ(QLRCloneBuilder::clonesDirectory(), QStringLiteral("~/elsewhere"));
    sandbox.setEnv("QLR_CLONES_DIR", sandbox.root() + QStringLiteral("/clones"));
    EXPECT_EQ(QLRCloneBuilder::clonePathForAppLabel(QStringLiteral("Brave"), QStringLiteral("Work")),
              sandbox.root() + QStringLiteral("/clones/Brave \u2013 Work.app"));
}

TEST(CloneNaming, SlugCountsUtf16CodeUnits)
{
    const struct {
        QString name, slug;
    } cases[] = {
        {QStringLiteral("Work 2"), QStringLiteral("work-2")},
        {QStringLiteral("Été"), QStringLiteral("-t-")},
        {QStringLiteral("Travail Été"), QStringLiteral("travail--t-")},
        {QStringLiteral("a\U0001F98Ab"), QStringLiteral("a--b")}, // one emoji, two code units
        {QStringLiteral("x/y:z\n"), QStringLiteral("x-y-z-")},
    };
    // Letters A to Z are lower-cased, and each code unit other than these and digits gives one
    // dash, with no merging: in "Travail Été" the space and the "É" give two in a row. Different
    // names can therefore share a slug.
    for (const auto& c : cases)
        EXPECT_EQ(QLRCloneBuilder::profileSlug(c.name), c.slug) << qPrintable(c.name);
}

TEST(CloneNaming, LegacyFolderMigration)
{
    struct Case {
        const char* what;
        // Which folders exist beforehand, and whether the clones folder is set through the
        // environment.
        bool tessaly, quillmere, clones, customFolder;
        QString expectMoved; // which legacy folder became the clones folder
    };
    const Case cases[] = {
        {"both legacy folders: the first one moves", true, true, false, false, QStringLiteral("Tessaly")},
        {"only the older one", false, true, false, false, QStringLiteral("Quillmere")},
        {"clones folder exists: nothing moves", true, true, true, false, QString()},
        {"custom clones folder receives the legacy one", true, false, false, true, QStringLiteral("Tessaly")},
    };
    for (const Case& c : cases) {
        // A new sandbox per case, so that no folder moved in one case is found by the next.
        Sandbox sandbox;
        const QString apps = sandbox.home() + QStringLiteral("/Applications/");
        // Has to come before the first call to clonesDirectory(), which the set-up below relies
        // on.
        if (c.customFolder)
            sandbox.setEnv("QLR_CLONES_DIR", sandbox.root() + QStringLiteral("/custom/clones"));
        // The marker carries the name of the folder it was put in, so after a move it still tells
        // where the content came from.
        auto makeFolder = [&](const QString& folder, bool make) {
            if (make)
                Sandbox::writeFile(folder + QStringLiteral("/marker-") + QDir(folder).dirName(), "x");
        };
        makeFolder(apps + QStringLiteral("Tessaly"), c.tessaly);
        makeFolder(apps + QStringLiteral("Quillmere"), c.quillmere);
        makeFolder(QLRCloneBuilder::clonesDirectory(), c.clones);

        QLRCloneBuilder::migrateLegacyClonesDirectory();

        const QString target = QLRCloneBuilder::clonesDirectory();
        // Both old folders exist in the case that moves nothing, so both must still be there.
        if (c.expectMoved.isEmpty()) {
            EXPECT_TRUE(QFile::exists(apps + QStringLiteral("Tessaly"))) << c.what;
            EXPECT_TRUE(QFile::exists(apps + QStringLiteral("Quillmere"))) << c.what;
            continue;
        }
        // The marker at the new place and the missing old folder together show a move rather than
        // a copy.
        EXPECT_TRUE(QFile::exists(target + QStringLiteral("/marker-") + c.expectMoved)) << c.what;
        EXPECT_FALSE(QFile::exists(apps + c.expectMoved)) << c.what;
        // Only one old folder is taken over. The other keeps its content where it was.
        if (c.tessaly && c.quillmere)
            EXPECT_TRUE(QFile::exists(apps + QStringLiteral("Quillmere/marker-Quillmere"))) << c.what;
    }
}

using namespace clonetest;

TEST(CloneNaming, NamesThatSanitiseAlikeGetProfileAppsOfTheirOwn)
{
    Sandbox sandbox;
    const QString slashed = QLRCloneBuilder::clonePathForAppLabel(QStringLiteral("Firefox"), QStringLiteral("a/b"));
    // Takes the part after "Firefox – ", suffix included, from the file name made for "a/b". Used
    // as a profile name of its own, it would land on that same file if names that look already
    // suffixed were left as they are.
    const QString lookalike = QFileInfo(slashed).completeBaseName().section(QStringLiteral("\u2013 "), 1);
    const QStringList names = {QStringLiteral("a/b"), QStringLiteral("a:b"), QStringLiteral("a-b"), lookalike,
                               QStringLiteral("a/b ~0123abcd")};
    QSet<QString> paths;
    for (const QString& name : names) {
        const QString path = QLRCloneBuilder::clonePathForAppLabel(QStringLiteral("Firefox"), name);
        // The path must come out the same each time, because it is how an existing profile app is
        // found again.
        EXPECT_EQ(QLRCloneBuilder::clonePathForAppLabel(QStringLiteral("Firefox"), name), path) << "stable";
        paths.insert(path);
    }
    // A set drops duplicates, so equal counts mean that no two names share a path.
    EXPECT_EQ(paths.size(), names.size());

    // Built one after the other, each keeps its own profile app.
    const SourceApp app = makeSourceApp(sandbox, QStringLiteral("Firefox"));
    // All are built before any is read: had one overwritten another, the earlier name would now
    // find the later one's key.
    for (const QString& name : names)
        ASSERT_TRUE(QLRCloneBuilder::cloneForSourceApp(app.path, QStringLiteral("Firefox"), name, std::nullopt, Qt::red,
                                                       QString(), QString(), QString(), QString()));
    for (const QString& name : names)
        EXPECT_EQ(readInfoPlist(QLRCloneBuilder::clonePathForAppLabel(QStringLiteral("Firefox"), name))
                      .value(QStringLiteral("QLRProfile"))
                      .toString(),
                  QStringLiteral("Firefox\t") + name);
}

TEST(CloneNaming, ControlCharactersInANameLeaveEveryFileNamingTheSameProfileApp)
{
    // ESC, BEL, DEL and a C1 control cannot stand in a desktop entry or a
    // property list; tab and newline can (escaped) and stay.
    Sandbox sandbox;
    const SourceApp app = makeSourceApp(sandbox, QStringLiteral("Firefox"));
    for (const QString& name : {QStringLiteral("Work\x1b[31mRed\x07"), QStringLiteral("a\x7f\u0085b"),
                                QStringLiteral("tab\there\nnewline")}) {
        const auto clone = QLRCloneBuilder::cloneForSourceApp(app.path, QStringLiteral("Firefox"), name, std::nullopt,
                                                              Qt::red, QString(), QString(), QString(), QString());
        ASSERT_TRUE(clone) << qPrintable(name);
        // The path returned by the build and the one computed from the name must agree, as other
        // code finds the app by computing it.
        EXPECT_EQ(*clone, QLRCloneBuilder::clonePathForAppLabel(QStringLiteral("Firefox"), name));
        const QString entryPath = platform::profileAppEntryPath(*clone);
        const QByteArray text = Sandbox::readFile(entryPath);
        ASSERT_FALSE(text.isEmpty()) << qPrintable(name);
        // Tab is refused too, so it must be escaped in the entry. The cast matters where char is
        // signed: the dash in the path starts with byte 0xE2, which would read as -30 and fail the
        // comparison.
        for (const char c : text)
            EXPECT_TRUE(c == '\n' || (unsigned char)(c) >= 0x20) << "raw control character in the entry of " << qPrintable(name);

        // The entry's Exec and bundle key name the bundle that exists, so the
        // sweep of orphan entries keeps it.
        const platform::DesktopEntryFile entry = platform::DesktopEntryFile::parse(text);
        EXPECT_EQ(entry.value(QStringLiteral("X-Corvelle-Bundle")), *clone);
        // Absent when the Exec line cannot be parsed, so it is asserted before the next line uses
        // it.
        ASSERT_TRUE(entry.execArguments());
        EXPECT_EQ(entry.execArguments()->last(), *clone);
        // Run while the bundle exists. An entry whose path was altered by escaping would look like
        // an orphan here and be removed.
        platform::removeOrphanProfileAppEntries();
        EXPECT_TRUE(QFile::exists(entryPath)) << "entry of a live profile app removed: " << qPrintable(name);

        // Built again: reused, not rebuilt.
        const quint64 before = inodeOf(*clone + QStringLiteral("/Contents/Info.plist"));
        ASSERT_TRUE(QLRCloneBuilder::cloneForSourceApp(app.path, QStringLiteral("Firefox"), name, std::nullopt, Qt::red,
                                                       QString(), QString(), QString(), QString()));
        EXPECT_EQ(inodeOf(*clone + QStringLiteral("/Contents/Info.plist")), before) << qPrintable(name);
    }
}

// The run-time tools of a profile app (defaults, osascript) and xattr, as the
// launcher and the builder call them.
#include "clones/CloneFixtures.h"
#include "platform/ExtendedAttributes.h"
#include "platform/PropertyList.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace clonetest;

namespace {

// A status of -1 marks a tool that crashed, which keeps it apart from the exit code 1 the tests
// expect of a refusal.
struct ToolRun {
    int status = -1;
    QString out, err;
};

// Starts the tool by its full path under binaryDir(), so a program of the same name on the PATH is
// not picked up. Arguments go straight to the process with no shell between, so quotes and spaces
// arrive unchanged.
ToolRun tool(const QString& name, const QStringList& args)
{
    QProcess p;
    p.start(binaryDir() + QStringLiteral("/bin/") + name, args);
    p.waitForFinished();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace

TEST(ToolStandIns, DefaultsReadsAValueOfAPropertyList)
{
    Sandbox sandbox;
    const QString plist = sandbox.root() + QStringLiteral("/Info.plist");
    // Written in binary form with a string, an integer and a boolean, so the reads below cover the
    // parsing as well as the printing of three value types.
    platform::writePropertyListFile(plist, QVariantMap{{QStringLiteral("CFBundleShortVersionString"), QStringLiteral("128.0.1")},
                                                       {QStringLiteral("Count"), 3},
                                                       {QStringLiteral("Flag"), true}},
                                    platform::PlistFormat::Binary);
    EXPECT_EQ(tool(QStringLiteral("defaults"), {QStringLiteral("read"), plist, QStringLiteral("CFBundleShortVersionString")}).out,
              QStringLiteral("128.0.1\n"));
    // The path may leave out ".plist", as with the real tool.
    EXPECT_EQ(tool(QStringLiteral("defaults"), {QStringLiteral("read"), plist.chopped(6), QStringLiteral("Count")}).out,
              QStringLiteral("3\n"));
    // A boolean prints as a number, so true comes out as 1, just like an integer 1 would.
    EXPECT_EQ(tool(QStringLiteral("defaults"), {QStringLiteral("read"), plist, QStringLiteral("Flag")}).out,
              QStringLiteral("1\n"));
    // For a missing key the message goes to stderr and stdout stays empty, so a caller that
    // captures the output does not take the error text for a value.
    const ToolRun missing = tool(QStringLiteral("defaults"), {QStringLiteral("read"), plist, QStringLiteral("Nope")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.out.isEmpty());
    EXPECT_TRUE(missing.err.contains(QStringLiteral("does not exist")));
    // Replaces the file with cut-off XML. Count was readable before, so the failure comes from the
    // broken file and not from a missing key.
    Sandbox::writeFile(plist, "<plist><dict><key>broken");
    EXPECT_EQ(tool(QStringLiteral("defaults"), {QStringLiteral("read"), plist, QStringLiteral("Count")}).status, 1);
}

TEST(ToolStandIns, OsascriptKnowsOnlyTheFrontmostScript)
{
    // An unknown script has to be refused with an error, not carried out.
    const ToolRun other = tool(QStringLiteral("osascript"), {QStringLiteral("-e"), QStringLiteral("do shell script \"rm -rf /\"")});
    EXPECT_EQ(other.status, 1);
    EXPECT_TRUE(other.err.contains(QStringLiteral("syntax error")));
    // The script profile apps send, for a process that does not exist.
    const ToolRun gone = tool(QStringLiteral("osascript"),
                          {QStringLiteral("-e"), QStringLiteral("tell application \"System Events\" to set frontmost of "
                                                                "(first process whose unix id is 999999999) to true")});
    // Same status as the refused script, but the message names the process id, which shows that
    // the script was understood and only its target was missing. Linux pids stay far below
    // 999999999, so no process can have it.
    EXPECT_EQ(gone.status, 1);
    EXPECT_TRUE(gone.err.contains(QStringLiteral("999999999")));
}

TEST(ToolStandIns, XattrClearsATreeWithoutFollowingLinks)
{
    Sandbox sandbox;
    const QString tree = sandbox.root() + QStringLiteral("/Tree.app");
    const QString outside = sandbox.root() + QStringLiteral("/outside");
    Sandbox::writeFile(tree + QStringLiteral("/Contents/a"), "a");
    Sandbox::writeFile(outside, "o");
    // The link sits inside the tree and its target outside, so a clearing that followed links
    // would strip the target too.
    QFile::link(outside, tree + QStringLiteral("/Contents/link"));
    // Linux lets ordinary users set attributes in the "user." namespace. ASSERT stops the test on
    // a file system without them, where the checks for empty lists would pass without proving
    // anything.
    ASSERT_TRUE(platform::setExtendedAttribute(tree + QStringLiteral("/Contents/a"), QStringLiteral("user.q"), "1"));
    ASSERT_TRUE(platform::setExtendedAttribute(tree, QStringLiteral("user.q"), "1"));
    ASSERT_TRUE(platform::setExtendedAttribute(outside, QStringLiteral("user.q"), "1"));

    EXPECT_EQ(tool(QStringLiteral("xattr"), {QStringLiteral("-cr"), tree}).status, 0);
    EXPECT_EQ(platform::extendedAttributeNames(tree + QStringLiteral("/Contents/a")), QStringList());
    // The top folder must be cleared as well, not just what lies inside it.
    EXPECT_EQ(platform::extendedAttributeNames(tree), QStringList());
    // The attribute on the link's target survives, which shows the link was not followed.
    EXPECT_EQ(platform::extendedAttributeNames(outside), QStringList{QStringLiteral("user.q")});
}

/*
 * Exercises platform::copyItem and platform::cloneItem by building a small folder tree,
 * duplicating it and comparing the two sides. makeTree builds the source and expectSameTree walks
 * a fixed list of names, so an entry added to the first is compared only once its name is in the
 * second. A copy has to succeed in the sandbox. A clone may fail, depending on the file system,
 * but must then leave no destination and give a message.
 */
#include "platform/CopyOnWrite.h"
#include "platform/ExtendedAttributes.h"
#include "support/Sandbox.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A small bundle-like tree: nested folders, an executable, a private file,
// relative and absolute links, a dangling link and an empty folder.
void makeTree(const QString& root)
{
    Sandbox::writeFile(root + QStringLiteral("/Contents/MacOS/engine"), QByteArray(200000, 'e'));
    QFile::setPermissions(root + QStringLiteral("/Contents/MacOS/engine"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                              | QFileDevice::ReadGroup | QFileDevice::ExeGroup);
    Sandbox::writeFile(root + QStringLiteral("/Contents/Resources/private"), "p");
    QFile::setPermissions(root + QStringLiteral("/Contents/Resources/private"), QFileDevice::ReadOwner);
    // QFile::link creates no folders, so the links come after the file that brings
    // Contents/Resources into being. The relative target is read from the link's own folder and so
    // names Contents/MacOS/engine.
    QFile::link(QStringLiteral("../MacOS/engine"), root + QStringLiteral("/Contents/Resources/relative"));
    QFile::link(QStringLiteral("/etc/hostname"), root + QStringLiteral("/Contents/Resources/absolute"));
    QFile::link(QStringLiteral("nowhere"), root + QStringLiteral("/Contents/Resources/dangling"));
    QDir().mkpath(root + QStringLiteral("/Contents/Empty"));
    // The file is readable by its owner only at this point, hence the read-only open; setFileTime
    // needs an open file. The time lies in September 2001, so a copy stamped with the present time
    // cannot compare equal.
    QFile old(root + QStringLiteral("/Contents/Resources/private"));
    old.open(QIODevice::ReadOnly);
    old.setFileTime(QDateTime::fromSecsSinceEpoch(1000000000), QFileDevice::FileModificationTime);
}

void expectSameTree(const QString& a, const QString& b)
{
    const QStringList names = {QStringLiteral("Contents/MacOS/engine"), QStringLiteral("Contents/Resources/private"),
                               QStringLiteral("Contents/Resources/relative"), QStringLiteral("Contents/Resources/absolute"),
                               QStringLiteral("Contents/Resources/dangling"), QStringLiteral("Contents/Empty")};
    for (const QString& name : names) {
        const QFileInfo x(a + QLatin1Char('/') + name), y(b + QLatin1Char('/') + name);
        EXPECT_EQ(y.isSymLink(), x.isSymLink()) << qPrintable(name);
        EXPECT_EQ(y.isDir(), x.isDir()) << qPrintable(name);
        // QFileInfo follows a link for permissions, content and times, and the dangling link leads
        // to nothing. Links are therefore compared by the target they store, and the remaining
        // checks are skipped.
        if (x.isSymLink()) {
            EXPECT_EQ(platform::symbolicLinkTarget(y.filePath()), platform::symbolicLinkTarget(x.filePath()));
            continue;
        }
        EXPECT_EQ(y.permissions(), x.permissions()) << qPrintable(name);
        // Folders are compared by kind and permissions alone; content and modification time are
        // checked for regular files.
        if (!x.isDir()) {
            EXPECT_EQ(Sandbox::readFile(y.filePath()), Sandbox::readFile(x.filePath())) << qPrintable(name);
            EXPECT_EQ(y.lastModified(), x.lastModified()) << qPrintable(name);
        }
    }
}

} // namespace

TEST(CopyOnWrite, CopyKeepsLinksModesAndTimes)
{
    Sandbox sandbox;
    const QString source = sandbox.root() + QStringLiteral("/Source.app");
    makeTree(source);
    Error error;
    ASSERT_TRUE(platform::copyItem(source, sandbox.root() + QStringLiteral("/Copy.app"), &error))
        << qPrintable(error.message);
    expectSameTree(source, sandbox.root() + QStringLiteral("/Copy.app"));

    // Refused: an existing destination, a destination inside the source, a missing source.
    EXPECT_FALSE(platform::copyItem(source, sandbox.root() + QStringLiteral("/Copy.app"), &error));
    EXPECT_FALSE(platform::copyItem(source, source + QStringLiteral("/Contents/Inner.app"), &error));
    // The refusal must come before anything is created, otherwise the source itself would have
    // been changed.
    EXPECT_FALSE(QFileInfo::exists(source + QStringLiteral("/Contents/Inner.app")));
    EXPECT_FALSE(platform::copyItem(sandbox.root() + QStringLiteral("/Gone.app"), sandbox.root() + QStringLiteral("/X.app"),
                                    &error));
    EXPECT_FALSE(error.message.isEmpty());
}

// On a file system that shares blocks the clone succeeds; elsewhere it fails
// and leaves nothing behind. CORVELLE_REFLINK_DIR may name a folder on a
// reflink-capable file system (XFS, Btrfs) to exercise the first case.
TEST(CopyOnWrite, CloneSucceedsWholeOrLeavesNothing)
{
    QStringList places = {QDir::tempPath()};
    if (!qEnvironmentVariableIsEmpty("CORVELLE_REFLINK_DIR"))
        places << qEnvironmentVariable("CORVELLE_REFLINK_DIR");
    for (const QString& place : places) {
        QTemporaryDir dir(place + QStringLiteral("/cow-XXXXXX"));
        ASSERT_TRUE(dir.isValid()) << qPrintable(place);
        const QString source = dir.path() + QStringLiteral("/Source.app");
        const QString clone = dir.path() + QStringLiteral("/Clone.app");
        makeTree(source);
        Error error;
        if (platform::cloneItem(source, clone, &error)) {
            expectSameTree(source, clone);
        } else {
            // exists() follows links and is false for a dangling one, so isSymLink() is asked as
            // well to catch a link left at the destination.
            EXPECT_FALSE(QFileInfo(clone).exists() || QFileInfo(clone).isSymLink()) << qPrintable(place);
            EXPECT_FALSE(error.message.isEmpty());
        }
        // The temporary folder may be on any file system, so a failed clone is accepted there. A
        // folder named through the variable is promised to share blocks, which makes a failure
        // there an error.
        if (place != QDir::tempPath())
            EXPECT_TRUE(QFileInfo::exists(clone)) << "reflink folder given but the clone failed: "
                                                  << qPrintable(error.message);
    }
}

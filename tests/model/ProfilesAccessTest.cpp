/*
 * Follows a folder grant from the question to its release. demander asks the installed chooser and
 * stores a record of the chosen folder under a key for the family, ouvrir turns that record back
 * into a path and opens access, and relacher gives the access back. The open-access count shows
 * whether those calls are paired. The chooser is shared by the whole process, so FakeChooser
 * installs one for its own lifetime and clears it afterwards.
 */
#include "model/ProfilesAccess.h"
#include "platform/FolderGrants.h"
#include "platform/UserDefaults.h"
#include "support/Sandbox.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

const QString kKey = QStringLiteral("accessBookmark/firefox");

platform::UserDefaults& settings()
{
    return platform::UserDefaults::standard();
}

// Installs a chooser that answers `answer` and remembers what it was asked.
struct FakeChooser {
    // nullopt, the starting value, means that no folder was chosen.
    std::optional<QString> answer;
    QList<platform::FolderChooserRequest> requests;
    FakeChooser()
    {
        // The function keeps a pointer to this object, so a FakeChooser must stay where it was
        // created, and the destructor has to take the function out again.
        platform::setFolderChooser([this](const platform::FolderChooserRequest& request) {
            requests.append(request);
            return answer;
        });
    }
    ~FakeChooser() { platform::setFolderChooser({}); }
};

} // namespace

TEST(ProfilesAccess, AGrantIsAskedForOnceAndOpenedAndReleasedInPairs)
{
    Sandbox sandbox;
    // The count covers the whole process, so the test compares with its starting value and does
    // not expect zero.
    const int before = platform::openFolderAccessCount();
    EXPECT_FALSE(ProfilesAccess::ouvrir(QStringLiteral("firefox"))) << "no grant yet";
    // Releasing nullopt has no effect, so the result of ouvrir can be handed on without looking at
    // it.
    ProfilesAccess::relacher(std::nullopt);
    EXPECT_EQ(platform::openFolderAccessCount(), before);

    const QString expected = sandbox.firefoxProfiles();
    const QString chosen = sandbox.root() + QStringLiteral("/Somewhere else");
    QDir().mkpath(chosen);
    FakeChooser chooser;
    chooser.answer = chosen;
    ASSERT_TRUE(ProfilesAccess::demander(QStringLiteral("firefox"), expected, QStringLiteral("Allow"), QStringLiteral("Choose this folder")));
    ASSERT_EQ(chooser.requests.size(), 1);
    EXPECT_EQ(chooser.requests[0].startFolder, expected);
    EXPECT_EQ(chooser.requests[0].confirmTitle, QStringLiteral("Allow"));
    EXPECT_EQ(chooser.requests[0].message, QStringLiteral("Choose this folder"));
    EXPECT_TRUE(settings().data(kKey)) << "another folder than the expected one is kept too";
    EXPECT_FALSE(settings().data(QStringLiteral("accessBookmark/brave")));

    const auto grant = ProfilesAccess::ouvrir(QStringLiteral("firefox"));
    EXPECT_EQ(grant, chosen);
    const auto again = ProfilesAccess::ouvrir(QStringLiteral("firefox"));
    // Opening the same folder twice counts twice, so each result needs its own release: two opens
    // give before + 2, two releases bring it back.
    EXPECT_EQ(platform::openFolderAccessCount(), before + 2);
    ProfilesAccess::relacher(grant);
    ProfilesAccess::relacher(again);
    EXPECT_EQ(platform::openFolderAccessCount(), before);
    EXPECT_EQ(chooser.requests.size(), 1) << "opening never asks again";
}

TEST(ProfilesAccess, NothingIsStoredWhenTheChoiceFails)
{
    Sandbox sandbox;
    const QString file = sandbox.root() + QStringLiteral("/a file");
    Sandbox::writeFile(file, "x");
    EXPECT_FALSE(ProfilesAccess::demander(QStringLiteral("firefox"), QString(), QString(), QString())) << "no chooser";
    FakeChooser chooser;
    // The four answers are no choice, an empty path, a file instead of a folder, and a folder that
    // does not exist.
    for (const std::optional<QString>& answer : {std::optional<QString>(), std::optional<QString>(QString()),
                                                 std::optional<QString>(file),
                                                 std::optional<QString>(sandbox.root() + QStringLiteral("/gone"))}) {
        chooser.answer = answer;
        EXPECT_FALSE(ProfilesAccess::demander(QStringLiteral("firefox"), QString(), QString(), QString()));
    }
    EXPECT_FALSE(settings().contains(kKey));
}

TEST(ProfilesAccess, AGrantThatNoLongerResolvesIsForgottenAndAReplacedFolderIsRecordedAfresh)
{
    Sandbox sandbox;
    const QString folder = sandbox.root() + QStringLiteral("/Profiles folder");
    QDir().mkpath(folder);
    FakeChooser chooser;
    chooser.answer = folder;
    ASSERT_TRUE(ProfilesAccess::demander(QStringLiteral("firefox"), folder, QString(), QString()));
    // Kept to show below that the record changes although the path stays the same.
    const QByteArray original = *settings().data(kKey);

    // Same path, another folder (the old one moved away, so the inode differs):
    // still granted, recorded afresh.
    ASSERT_TRUE(QDir().rename(folder, folder + QStringLiteral(" (old)")));
    QDir().mkpath(folder);
    const auto grant = ProfilesAccess::ouvrir(QStringLiteral("firefox"));
    EXPECT_EQ(grant, folder);
    ProfilesAccess::relacher(grant);
    ASSERT_TRUE(settings().data(kKey));
    EXPECT_NE(*settings().data(kKey), original);
    const QByteArray refreshed = *settings().data(kKey);
    // Opened and released in one step, so that the count stays even; what matters here is the
    // stored record.
    ProfilesAccess::relacher(ProfilesAccess::ouvrir(QStringLiteral("firefox")));
    EXPECT_EQ(*settings().data(kKey), refreshed) << "a record that matches is left as it is";

    QDir(folder).removeRecursively();
    // Taken after the folder is gone: a failed open must not leave an access counted.
    const int before = platform::openFolderAccessCount();
    EXPECT_FALSE(ProfilesAccess::ouvrir(QStringLiteral("firefox")));
    EXPECT_FALSE(settings().contains(kKey));
    EXPECT_EQ(platform::openFolderAccessCount(), before);

    // Data that is not a record at all is dropped the same way.
    for (const QByteArray& junk : {QByteArray("not a bookmark"), QByteArray(), QByteArray("bplist00\xff\xff", 10)}) {
        // Stored anew in each round, because the failed open of the round before removed the key.
        settings().setValue(kKey, junk);
        EXPECT_FALSE(ProfilesAccess::ouvrir(QStringLiteral("firefox")));
        EXPECT_FALSE(settings().contains(kKey));
    }
}

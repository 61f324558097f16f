/*
 * Creates, renames and deletes Brave profiles through AppState, then checks the folders, the saved
 * appearance, the profile apps and the Trash. BraveWorld makes the profile folders before it
 * constructs AppState, which finds them at its start. Profile apps are built on a separate queue,
 * so their presence is judged only after waitUntilIdle. The operations return text for a refusal
 * and nullopt otherwise, which covers both success and a request with nothing to do.
 */
#include "clones/QLRCloneBuilder.h"
#include "model/AppState.h"
#include "platform/SerialQueue.h"
#include "model/QLRProfileColors.h"
#include "i18n/Tr.h"
#include "platform/UserDefaults.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

const AppFamily& family(const char* id)
{
    return *AppFamilies::byId(QString::fromLatin1(id));
}

QImage solidImage(QRgb color)
{
    // Twice as wide as high, so the 512 x 512 photo read back later cannot be this picture passed
    // through unchanged.
    QImage image(64, 32, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Items in the sandbox's freedesktop Trash.
QStringList trashed(const Sandbox& sandbox)
{
    // A Trash folder that does not exist yet simply gives an empty list.
    return QDir(sandbox.home() + QStringLiteral("/.local/share/Trash/files")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
}

struct BraveWorld {
    // Declared before the state, so AppState is destroyed while its folders still exist.
    Sandbox sandbox;
    std::unique_ptr<AppState> state;
    BraveWorld(const QStringList& profiles)
    {
        // The freedesktop Trash lies under XDG_DATA_HOME. A value inherited from the real session
        // would send deleted folders somewhere trashed() does not look.
        sandbox.setEnv("XDG_DATA_HOME", sandbox.home() + QStringLiteral("/.local/share"));
        sandbox.addBundle(QStringLiteral("Brave Browser"));
        for (const QString& name : profiles)
            QDir().mkpath(family("brave").userDataDir(name));
        // Constructed last, so that the bundle and the profile folders are already there to be
        // found.
        state = std::make_unique<AppState>();
    }
};

} // namespace

TEST(ProfileManagement, CreateInAUserDataFamily)
{
    BraveWorld world({"Perso"});
    AppState& state = *world.state;
    // Outer blanks and tabs are trimmed before the folder is made, and the new profile becomes the
    // selected one.
    EXPECT_EQ(state.createProfile(QStringLiteral("  \tTravail  ")), std::nullopt);
    EXPECT_TRUE(QDir(family("brave").userDataDir(QStringLiteral("Travail"))).exists());
    EXPECT_EQ(state.profiles(), (QStringList{"Perso", "Travail"}));
    EXPECT_EQ(state.selectedProfile(), QStringLiteral("Travail"));

    // A taken name gives the fixed word "exists" and not a translated sentence, while a blank name
    // is passed over without an error.
    EXPECT_EQ(state.createProfile(QStringLiteral("Perso")), QStringLiteral("exists"));
    EXPECT_EQ(state.createProfile(QStringLiteral("   ")), std::nullopt);
    EXPECT_EQ(state.profiles().size(), 2);

    // Names that would leave the family's folder, or that the list would
    // never show, are refused in the interface language and touch nothing.
    platform::UserDefaults::standard().setValue(QStringLiteral("language"), QStringLiteral("de"));
    const QString root = family("brave").userDataRoot();
    const auto everything = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden;
    // The parent folder is included because "../escape" would land there and not in the family's
    // own folder.
    const QStringList before = QDir(root + QStringLiteral("/..")).entryList(everything)
        + QDir(root).entryList(everything);
    // "../escape" breaks both rules, and the leading dot decides its message. The last name is
    // given with its length of 5, since a NUL inside it would otherwise end the string after
    // "nul".
    const std::pair<QString, const LString*> refused[] = {
        {QStringLiteral(".."), &Tr::hiddenProfileName},
        {QStringLiteral("."), &Tr::hiddenProfileName},
        {QStringLiteral(".hidden"), &Tr::hiddenProfileName},
        {QStringLiteral("../escape"), &Tr::hiddenProfileName},
        {QStringLiteral("a/b"), &Tr::invalidProfileName},
        {QString::fromUtf16(u"nul\0l", 5), &Tr::invalidProfileName},
    };
    for (const auto& [name, text] : refused)
        EXPECT_EQ(state.createProfile(name), text->de) << name.toStdString();
    EXPECT_EQ(QDir(root + QStringLiteral("/..")).entryList(everything) + QDir(root).entryList(everything), before);
    EXPECT_EQ(state.profiles().size(), 2);
}

TEST(ProfileManagement, RenameMovesFolderAppearanceAndDropsTheOldProfileApp)
{
    BraveWorld world({"Perso", "Work"});
    AppState& state = *world.state;
    state.selectFamily(family("brave"));
    // This file shows later that the folder itself was moved and not replaced by a new, empty one.
    Sandbox::writeFile(family("brave").userDataDir(QStringLiteral("Perso")) + QStringLiteral("/Prefs"), "data");
    state.setColor(QColor(0x12, 0x34, 0x56), QStringLiteral("Perso"));
    state.setEmoji(QStringLiteral("🐙"), QStringLiteral("Perso"));
    state.setPseudo(QStringLiteral("Moi"), QStringLiteral("Perso"));
    state.setPhoto(solidImage(qRgb(0, 200, 0)), QStringLiteral("Perso"));
    const QString oldClone = QLRCloneBuilder::clonePathForAppLabel(QStringLiteral("Brave"), QStringLiteral("Perso"));
    // Makes sure something stands at the old app's path, whatever the queued builds have done by
    // then.
    QDir().mkpath(oldClone + QStringLiteral("/Contents"));

    EXPECT_EQ(state.renameProfile(QStringLiteral("Perso"), QStringLiteral(" Maison ")), std::nullopt);
    EXPECT_EQ(Sandbox::readFile(family("brave").userDataDir(QStringLiteral("Maison")) + QStringLiteral("/Prefs")), "data");
    EXPECT_FALSE(QDir(family("brave").userDataDir(QStringLiteral("Perso"))).exists());
    EXPECT_EQ(state.selectedProfile(), QStringLiteral("Maison"));
    // Colour, emoji, pseudo and photo are looked up by profile name, so a rename has to carry each
    // of them over to the new one.
    EXPECT_EQ(state.color(QStringLiteral("Maison"))->rgb(), qRgb(0x12, 0x34, 0x56));
    EXPECT_EQ(state.emoji(QStringLiteral("Maison")), QStringLiteral("🐙"));
    EXPECT_EQ(state.pseudo(QStringLiteral("Maison")), QStringLiteral("Moi"));
    ASSERT_TRUE(state.photo(QStringLiteral("Maison")));
    EXPECT_EQ(state.photo(QStringLiteral("Maison"))->size(), QSize(512, 512));
    EXPECT_FALSE(state.color(QStringLiteral("Perso")));
    EXPECT_FALSE(state.photo(QStringLiteral("Perso")));
    // The dressing above queued builds of the old name's profile app; one may
    // still be writing it when the rename returns. Once those builds have run,
    // it is gone and stays gone.
    state.cloneQueue().waitUntilIdle();
    EXPECT_FALSE(QFile::exists(oldClone));

    // Onto an existing profile: the file system's refusal, both kept.
    const auto clash = state.renameProfile(QStringLiteral("Maison"), QStringLiteral("Work"));
    ASSERT_TRUE(clash);
    EXPECT_FALSE(clash->isEmpty());
    EXPECT_EQ(state.profiles(), (QStringList{"Maison", "Work"}));
    // A refused rename must not move the appearance either.
    EXPECT_EQ(state.color(QStringLiteral("Maison"))->rgb(), qRgb(0x12, 0x34, 0x56));

    // The same name and a blank one count as nothing to do, whereas ".." is an error. In all three
    // cases the list stays as it was.
    EXPECT_EQ(state.renameProfile(QStringLiteral("Work"), QStringLiteral("Work")), std::nullopt);
    EXPECT_EQ(state.renameProfile(QStringLiteral("Work"), QStringLiteral("  ")), std::nullopt);
    EXPECT_TRUE(state.renameProfile(QStringLiteral("Work"), QStringLiteral("..")));
    EXPECT_EQ(state.profiles(), (QStringList{"Maison", "Work"}));
}

TEST(ProfileManagement, DeleteMovesTheFolderToTheTrashAndForgetsTheProfile)
{
    BraveWorld world({"A", "B"});
    AppState& state = *world.state;
    state.selectFamily(family("brave"));
    // "A" has to be the selected profile for the later check that the selection falls back to "B".
    state.setSelectedProfile(QStringLiteral("A"));
    state.setEmoji(QStringLiteral("🦊"), QStringLiteral("A"));
    Sandbox::writeFile(family("brave").userDataDir(QStringLiteral("A")) + QStringLiteral("/Prefs"), "data");
    // With no build in flight, the profile app goes at once.
    state.cloneQueue().waitUntilIdle();
    const QString clone = QLRCloneBuilder::clonePathForAppLabel(QStringLiteral("Brave"), QStringLiteral("A"));
    QDir().mkpath(clone + QStringLiteral("/Contents"));

    EXPECT_EQ(state.deleteProfile(QStringLiteral("A")), std::nullopt);
    EXPECT_FALSE(QFile::exists(clone));
    EXPECT_EQ(state.profiles(), QStringList{"B"});
    EXPECT_EQ(state.selectedProfile(), QStringLiteral("B"));
    EXPECT_EQ(state.emoji(QStringLiteral("A")), QString());
    // The folder keeps its own name in the Trash, as nothing else called "A" is there.
    EXPECT_TRUE(trashed(world.sandbox).contains(QStringLiteral("A"))) << trashed(world.sandbox).join(',').toStdString();

    EXPECT_EQ(state.deleteProfile(QStringLiteral("B")), std::nullopt);
    EXPECT_TRUE(state.profiles().isEmpty());
    // With the last profile gone there is nothing to fall back to, so the selection is empty.
    EXPECT_FALSE(state.selectedProfile());
}

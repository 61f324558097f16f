/*
 * Starts the program twice among property lists made to be costly or impossible to read, and
 * checks that profiles and versions are still listed. The first start meets them in the source
 * bundles and the clones folder, the second in the settings file. Background work on the clone
 * queue is waited for before its results are judged.
 */
#include "clones/QLRCloneBuilder.h"
#include "model/AppState.h"
#include "model/QLRProfileColors.h"
#include "platform/SerialQueue.h"
#include "platform/UserDefaults.h"
#include "support/HostilePlists.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

const AppFamily& firefox()
{
    return *AppFamilies::byId(QStringLiteral("firefox"));
}

} // namespace

// Every property list the start reads may come from anyone: the source
// application's Info.plist, the other bundles of the applications folder,
// bundles dropped in the clones folder, the settings file.
TEST(HostileFiles, TheProgramStartsPastHostilePropertyListsWherever)
{
    Sandbox sandbox;
    const QString source = sandbox.addBundle(QStringLiteral("Firefox"));
    const QString second = sandbox.addBundle(QStringLiteral("Firefox Beta"));
    Sandbox::writeFile(source + QStringLiteral("/Contents/Info.plist"), HostilePlists::sharedReferenceBomb(40));
    Sandbox::writeFile(second + QStringLiteral("/Contents/Info.plist"), HostilePlists::deepXml(60000));
    const QString foreign = QLRCloneBuilder::clonesDirectory() + QStringLiteral("/Someone Else.app");
    Sandbox::writeFile(foreign + QStringLiteral("/Contents/Info.plist"), HostilePlists::cyclicBinary());
    Sandbox::writeProfilesIni(firefox().profilesIniPath(), {"work", "home"});
    QLRProfileColors::setColor(QColor(Qt::red), QStringLiteral("work")); // so that the start prepares its profile app

    {
        // The inner scope ends this state before the settings file is replaced, so the second
        // start is a separate one.
        AppState state;
        state.cloneQueue().waitUntilIdle(); // orphan removal and the build from the hostile source
        EXPECT_EQ(state.profiles(), (QStringList{"home", "work"}));
        // Both bundles are still listed although neither Info.plist is usable.
        EXPECT_EQ(state.versions(), (QStringList{"Firefox", "Firefox Beta"}));
        EXPECT_TRUE(QFile::exists(foreign + QStringLiteral("/Contents/Info.plist"))) << "not ours: kept";
        Error error;
        // Asked directly, the build must report failure for this source rather than hang or crash.
        EXPECT_FALSE(QLRCloneBuilder::cloneForSourceApp(source, QStringLiteral("Firefox"), QStringLiteral("work"),
                                                        std::nullopt, QColor(Qt::red), QString(), QString(),
                                                        QString(), QString(), &error));
    }

    const QString settings = platform::UserDefaults::standard().filePath();
    Sandbox::writeFile(settings, HostilePlists::deepXml(60000));
    AppState state;
    EXPECT_EQ(state.profiles(), (QStringList{"home", "work"}));
    // The red set above was stored in the file now refused, so the profile has no colour.
    EXPECT_FALSE(QLRProfileColors::colorForProfile(QStringLiteral("work")));
    platform::UserDefaults::standard().setValue(QStringLiteral("language"), QStringLiteral("en"));
    // Storing the language must not destroy the refused file: exactly one copy remains beside it,
    // under its name with a suffix.
    const QStringList aside = QFileInfo(settings).dir().entryList({QFileInfo(settings).fileName() + QStringLiteral(".unreadable-*")});
    EXPECT_EQ(aside.size(), 1) << "the refused settings file is kept aside";
    // Lets queued work finish while the state and the sandbox still exist.
    state.cloneQueue().waitUntilIdle();
}

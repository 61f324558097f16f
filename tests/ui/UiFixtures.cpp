/*
 * Builds a sandboxed Firefox whose program is a fake engine, starts the model on it and cleans up
 * afterwards. runProfileApp swaps a profile's generated app for a small bundle around the same
 * engine, so a real process runs and the model finds it by scanning.
 */
#include "UiFixtures.h"

#include "clones/QLRCloneBuilder.h"
#include "model/AppState.h"
#include "model/QLR.h"
#include "platform/PropertyList.h"
#include "platform/Workspace.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

QString fakeEngine() { return QStringLiteral(CORVELLE_BINARY_DIR) + QStringLiteral("/tests/fake_engine"); }

} // namespace

// The bundle, the profiles and the short scan interval must be in place before the model is
// created, which comes last.
UiWorld::UiWorld(const QStringList& profiles)
{
    sandbox.addBundle(QStringLiteral("Firefox"), QStringLiteral("firefox"), QStringLiteral("1.0"), fakeEngine());
    Sandbox::writeProfilesIni(AppFamilies::byId(QStringLiteral("firefox"))->profilesIniPath(), profiles);
    locale.setLanguage(Language::en);
    platform::Workspace::shared().setScanInterval(100);
    state = std::make_unique<AppState>();
}

UiWorld::~UiWorld()
{
    // Runs while the model still exists. The workspace is shared, so its interval is set back.
    for (const QString& profile : state->runningProfiles())
        state->closeShortcut(profile);
    QTest::qWaitFor([&] { return state->runningProfiles().isEmpty(); }, 5000);
    platform::Workspace::shared().setScanInterval(1000);
}

bool UiWorld::runProfileApp(const QString& profile)
{
    // Otherwise the model could still be writing the app that is replaced below.
    if (!QTest::qWaitFor([&] { return state->generating().isEmpty(); }, 30000))
        return false;
    const QString clone = QLRCloneBuilder::clonePathForAppLabel(state->selectedFamily().label, profile);
    QDir(clone).removeRecursively();
    QDir().mkpath(clone + QStringLiteral("/Contents/MacOS"));
    QFile::copy(fakeEngine(), clone + QStringLiteral("/Contents/MacOS/engine"));
    platform::writePropertyListFile(clone + QStringLiteral("/Contents/Info.plist"),
                                    QVariantMap{{QStringLiteral("CFBundleExecutable"), QStringLiteral("engine")}});
    QLR::launchCloneApp(clone);
    return QTest::qWaitFor([&] { return state->runningProfiles().contains(profile); }, 10000);
}

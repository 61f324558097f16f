/*
 * Builds a sandboxed browser installation and runs the real model and main view over it, with
 * launches, the running probe and the process list replaced by fakes. Tests fill the sandbox
 * first, then call start(), which creates the state that settle() and setRunningProfileApps()
 * dereference. A launch leaves its completion in pendingLaunch until finishLaunch() answers it.
 */
#include "WindowWorld.h"

#include "clones/QLRCloneBuilder.h"
#include "platform/SerialQueue.h"
#include "platform/Workspace.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

#include <unistd.h>

const AppFamily& WindowWorld::family(const char* id)
{
    return *AppFamilies::byId(QString::fromLatin1(id));
}

WindowWorld::WindowWorld()
{
    locale.setLanguage(Language::en);
}

void WindowWorld::firefox(const QStringList& profiles)
{
    sandbox.addBundle(QStringLiteral("Firefox"));
    if (!profiles.isEmpty())
        Sandbox::writeProfilesIni(family("firefox").profilesIniPath(), profiles);
}

void WindowWorld::brave(const QStringList& profiles)
{
    sandbox.addBundle(QStringLiteral("Brave Browser"), QStringLiteral("brave"));
    for (const QString& name : profiles)
        QDir().mkpath(family("brave").userDataDir(name));
}

void WindowWorld::start()
{
    state = std::make_unique<AppState>();
    settle();
    // The start-up's advice to make a second profile is not what these tests look at.
    state->setShowOnlyOneProfileWarning(false);
    window = std::make_unique<QWidget>();
    window->resize(900, 798);
    view = new ContentView(*state, locale, window.get());
    view->setClock(clock);
    view->setLauncher([this](const QString& profile, const QString&, std::function<void(bool)> completion) {
        launched << profile;
        pendingLaunch = std::move(completion);
    });
    view->setRunningProbe([this](const QString& profile) { return runningApps.contains(profile); });
    window->show();
    QCoreApplication::processEvents();
}

void WindowWorld::settle()
{
    // Finished builds can post events and handling those can queue more work, so both are drained
    // in several rounds.
    for (int i = 0; i < 3; ++i) {
        state->cloneQueue().waitUntilIdle();
        QCoreApplication::processEvents();
    }
}

void WindowWorld::finishLaunch(bool opened)
{
    // The member is emptied before the call, so a completion that launches again can store its own
    // successor without having it wiped.
    auto completion = std::move(pendingLaunch);
    pendingLaunch = nullptr;
    if (completion)
        completion(opened);
}

void WindowWorld::setRunningProfileApps(const QStringList& profiles)
{
    QList<platform::RunningApplication> apps;
    for (const QString& profile : profiles) {
        platform::RunningApplication app;
        // Our own pid: a live process for as long as the test runs.
        app.pid = int(getpid());
        app.bundlePath = QLRCloneBuilder::clonePathForAppLabel(state->selectedFamily().label, profile);
        apps << app;
    }
    // The list is captured by value because the source outlives this function. It must be in place
    // before the rescan, and the rescan before the model refreshes.
    platform::Workspace::shared().setProcessListSource([apps] { return apps; });
    platform::Workspace::shared().rescan();
    state->refreshRunning();
    QCoreApplication::processEvents();
}

WindowWorld::~WindowWorld()
{
    // The workspace is shared by the whole process, so its fake source must not reach the next
    // test. The window then goes before the state its view was built on.
    platform::Workspace::shared().setProcessListSource({});
    window.reset();
    if (state)
        settle();
    state.reset();
}

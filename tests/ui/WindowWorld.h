#pragma once
#include "FakeClock.h"
#include "i18n/LocaleStore.h"
#include "model/AppState.h"
#include "support/Sandbox.h"
#include "ui/ContentView.h"

#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

// A main window over a sandbox: a Gecko or Chromium family with the given
// profiles, the interface in English, a clock the test moves, and a fake
// launch that records what it was asked and waits for the test to answer.
struct WindowWorld {
    Sandbox sandbox;
    LocaleStore locale;
    FakeClock clock;
    std::unique_ptr<AppState> state;
    std::unique_ptr<QWidget> window;
    ContentView* view = nullptr;

    QStringList launched;
    std::function<void(bool)> pendingLaunch;
    QStringList runningApps;

    // The interface in English until the test says otherwise.
    WindowWorld();
    static const AppFamily& family(const char* id);

    // Installs Firefox with a profiles.ini naming `profiles`.
    void firefox(const QStringList& profiles);
    // Installs Brave with one data folder per profile.
    void brave(const QStringList& profiles);
    // Starts the model (waiting for its start-up builds) and opens the window.
    void start();
    // Lets queued work and the model's start-up builds finish.
    void settle();

    // Answers the pending launch.
    void finishLaunch(bool opened);
    // Makes the workspace see the profile app of `profile` running (or nothing when empty).
    void setRunningProfileApps(const QStringList& profiles);
    ~WindowWorld();
};

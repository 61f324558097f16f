#pragma once
#include "i18n/LocaleStore.h"
#include "support/Sandbox.h"

#include <QStringList>
#include <memory>

class AppState;

// A Firefox (the fake engine) with the given profiles, the language set to
// English, and the model started on it.
struct UiWorld {
    Sandbox sandbox;
    LocaleStore locale;
    std::unique_ptr<AppState> state;

    explicit UiWorld(const QStringList& profiles = {QStringLiteral("default")});
    ~UiWorld();

    // Waits for the model's own preparation of the profile apps, puts a fake
    // profile app in place of the profile's and starts it; true once the
    // model sees the profile running.
    bool runProfileApp(const QString& profile);
};

#pragma once
#include "i18n/LString.h"

#include <QColor>
#include <QSet>
#include <QString>

#include <optional>

// What the two launch buttons of the footer show and do for the selected
// profile, from the model's sets alone (no widget involved).
namespace LaunchButtonLooks {

enum class Action { none, launch, stop };

struct Look {
    const LString* title;
    QString symbol;
    QColor tint;
    bool enabled;
    Action action;
};

// The profile-app button: launches the profile app, or stops the running one.
Look profileApp(const std::optional<QString>& selected, const QSet<QString>& generating, const QSet<QString>& running);

// The shortcut button: starts the official application on the profile, or stops it.
Look shortcut(const std::optional<QString>& selected, const QSet<QString>& officialRunning);

} // namespace LaunchButtonLooks

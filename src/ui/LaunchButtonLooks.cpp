/*
 * Turns the selected profile and the model's sets into a title, symbol, tint, enabled flag and
 * action. The functions keep no state, so equal arguments give equal looks.
 */
#include "ui/LaunchButtonLooks.h"

#include "i18n/Tr.h"
#include "style/Theme.h"

namespace LaunchButtonLooks {

Look profileApp(const std::optional<QString>& selected, const QSet<QString>& generating, const QSet<QString>& running)
{
    const QString play = QStringLiteral("play.fill");
    const QString xmark = QStringLiteral("xmark");
    if (!selected)
        return {&Tr::launchApp, play, Theme::green(), false, Action::none};
    const bool isRunning = running.contains(*selected);
    // Tested before the running case: a profile in both sets shows the red xmark but stays
    // disabled with no action.
    if (generating.contains(*selected))
        return {&Tr::preparing, isRunning ? xmark : play, isRunning ? Theme::red() : Theme::green(), false, Action::none};
    if (isRunning)
        return {&Tr::stopApp, xmark, Theme::red(), true, Action::stop};
    return {&Tr::launchApp, play, Theme::green(), true, Action::launch};
}

Look shortcut(const std::optional<QString>& selected, const QSet<QString>& officialRunning)
{
    const bool isRunning = selected && officialRunning.contains(*selected);
    if (isRunning)
        return {&Tr::closeShortcut, QStringLiteral("stop.fill"), Theme::red(), true, Action::stop};
    // With no selection the button keeps its launch look, but is disabled and carries
    // Action::none.
    return {&Tr::launchShortcut, QStringLiteral("arrow.up.forward.app"), Theme::blue(), selected.has_value(),
            selected ? Action::launch : Action::none};
}

} // namespace LaunchButtonLooks

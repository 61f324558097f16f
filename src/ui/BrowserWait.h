#pragma once
#include <QObject>

#include <functional>

class UiClock;

// Waits for a profile app to show up after its launch: looks every 0.3 s
// whether it runs, and calls `completion` 0.7 s after it was seen, or 0.2 s
// after `timeout` seconds passed without seeing it. The extra delays let the
// browser draw its first window before the launching window gets out of the way.
namespace BrowserWait {

constexpr double kPollInterval = 0.3;
constexpr double kSeenDelay = 0.7;
constexpr double kTimeoutDelay = 0.2;

void wait(UiClock& clock, QObject* context, std::function<bool()> isRunning, double timeout,
          std::function<void()> completion);

} // namespace BrowserWait

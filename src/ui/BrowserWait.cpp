#include "ui/BrowserWait.h"

#include "ui/UiClock.h"

#include <memory>

namespace BrowserWait {

void wait(UiClock& clock, QObject* context, std::function<bool()> isRunning, double timeout,
          std::function<void()> completion)
{
    const double start = clock.now();
    // poll() re-arms itself through a shared handle; the handle is dropped
    // once the completion is scheduled, which ends the cycle.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [&clock, context, isRunning = std::move(isRunning), timeout, completion = std::move(completion), start,
             weakPoll = std::weak_ptr<std::function<void()>>(poll)]() {
        if (isRunning()) {
            clock.after(kSeenDelay, context, completion);
            return;
        }
        if (clock.now() - start > timeout) {
            clock.after(kTimeoutDelay, context, completion);
            return;
        }
        if (auto self = weakPoll.lock())
            clock.after(kPollInterval, context, [self] { (*self)(); });
    };
    (*poll)();
}

} // namespace BrowserWait

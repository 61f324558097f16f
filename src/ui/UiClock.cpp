/*
 * Provides a real-time clock: seconds counted from its creation, and delayed calls through
 * single-shot timers tied to a context object.
 */
#include "ui/UiClock.h"

#include <QElapsedTimer>
#include <QTimer>

#include <cmath>

namespace {

class SystemClock : public UiClock {
public:
    SystemClock() { m_elapsed.start(); }

    double now() const override { return m_elapsed.nsecsElapsed() / 1e9; }

    void after(double seconds, QObject* context, std::function<void()> action) override
    {
        // 0.25 seconds become 250 ms; a negative delay counts as zero.
        const int ms = std::max(0, int(std::lround(seconds * 1000)));
        QTimer::singleShot(ms, context, std::move(action));
    }

private:
    QElapsedTimer m_elapsed;
};

} // namespace

UiClock& UiClock::system()
{
    static SystemClock clock;
    return clock;
}

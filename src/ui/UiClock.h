#pragma once
#include <QObject>
#include <QPointer>

#include <functional>

// The main window's sense of time: the current time and delayed calls on the
// main thread. The launch splash and the wait for a profile app run on it, so
// tests can drive their delays without waiting for them.
class UiClock {
public:
    virtual ~UiClock() = default;

    // Seconds since some fixed moment.
    virtual double now() const = 0;
    // Runs `action` on the main thread `seconds` from now, unless `context` is gone by then.
    virtual void after(double seconds, QObject* context, std::function<void()> action) = 0;

    // Real time, with QTimer.
    static UiClock& system();
};

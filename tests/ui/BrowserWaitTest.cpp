#include "FakeClock.h"
#include "ui/BrowserWait.h"

#include <QObject>
#include <gtest/gtest.h>

namespace {

// Runs a wait whose profile app shows up at `seenAt` seconds (never when
// negative) and answers when the completion ran, to the nearest 0.05 s.
double completionTime(double seenAt, double timeout = 8)
{
    FakeClock clock;
    QObject context;
    const double start = clock.now();
    double completedAt = -1;
    BrowserWait::wait(
        clock, &context, [&] { return seenAt >= 0 && clock.now() - start >= seenAt - 1e-9; }, timeout,
        [&] { completedAt = clock.now() - start; });
    for (int step = 0; step < 400 && completedAt < 0; ++step)
        clock.advance(0.05);
    return completedAt;
}

} // namespace

TEST(BrowserWait, CompletesAfterThePollThatSeesTheAppPlusItsDelays)
{
    // Polls run every 0.3 s from the start; completion 0.7 s after the poll
    // that sees the app, or 0.2 s after the first poll past the timeout.
    const struct {
        double seenAt;
        double expected;
    } cases[] = {
        {0.0, 0.7},   // already open: the first poll sees it
        {0.5, 1.3},   // seen by the poll at 0.6
        {0.9, 1.6},   // seen by the poll at 0.9
        {-1, 8.3},    // never: the poll at 8.1 is the first past 8 s
        {8.05, 8.8},  // seen by the poll at 8.1, which looks before it gives up
    };
    for (const auto& c : cases)
        EXPECT_NEAR(completionTime(c.seenAt), c.expected, 0.051) << "seen at " << c.seenAt;
}

TEST(BrowserWait, StopsPollingOnceDoneAndNothingRunsForAGoneWindow)
{
    FakeClock clock;
    int completions = 0;
    {
        QObject context;
        BrowserWait::wait(clock, &context, [] { return true; }, 8, [&] { ++completions; });
        clock.advance(1);
        EXPECT_EQ(completions, 1);
        EXPECT_EQ(clock.pendingCount(), 0u) << "no poll re-armed after the end";
        BrowserWait::wait(clock, &context, [] { return false; }, 8, [&] { ++completions; });
    }
    clock.advance(20);
    EXPECT_EQ(completions, 1) << "the window went away while waiting";
}

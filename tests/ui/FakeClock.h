#pragma once
#include "ui/UiClock.h"

#include <QPointer>

#include <functional>
#include <vector>

// A clock that stands still until the test moves it: delayed calls run, in
// time order, when advance() passes their time.
class FakeClock : public UiClock {
public:
    double now() const override { return m_now; }

    void after(double seconds, QObject* context, std::function<void()> action) override
    {
        m_pending.push_back({m_now + seconds, m_sequence++, QPointer<QObject>(context), context != nullptr, std::move(action)});
    }

    // Moves time forward by `seconds`, running every call that falls due on the way.
    void advance(double seconds)
    {
        const double target = m_now + seconds;
        while (true) {
            auto next = m_pending.end();
            for (auto it = m_pending.begin(); it != m_pending.end(); ++it)
                if (it->due <= target + 1e-9 && (next == m_pending.end() || it->due < next->due
                                                  || (it->due == next->due && it->sequence < next->sequence)))
                    next = it;
            if (next == m_pending.end())
                break;
            Pending call = std::move(*next);
            m_pending.erase(next);
            m_now = std::max(m_now, call.due);
            if (!call.hadContext || call.context)
                call.action();
        }
        m_now = target;
    }

    std::size_t pendingCount() const { return m_pending.size(); }

private:
    struct Pending {
        double due;
        long sequence;
        QPointer<QObject> context;
        bool hadContext;
        std::function<void()> action;
    };
    double m_now = 100.0;
    long m_sequence = 0;
    std::vector<Pending> m_pending;
};

#include "platform/SerialQueue.h"
#include "platform/Memory.h"

#include <pthread.h>

namespace platform {

SerialQueue::SerialQueue(const QString& label)
    : m_label(label)
    , m_thread([this] { run(); })
{
}

SerialQueue::~SerialQueue()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void SerialQueue::async(std::function<void()> work)
{
    {
        std::lock_guard lock(m_mutex);
        m_work.push_back(std::move(work));
    }
    m_wake.notify_one();
}

void SerialQueue::waitUntilIdle()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_work.empty() && !m_busy; });
}

void SerialQueue::run()
{
    // Thread names are limited to 15 bytes; keep the tail, which tells it apart.
    const QByteArray name = m_label.toUtf8().right(15);
    pthread_setname_np(pthread_self(), name.constData());
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_work.empty(); });
            if (m_work.empty())
                return; // stopping, and everything submitted has run
            work = std::move(m_work.front());
            m_work.pop_front();
            m_busy = true;
        }
        work();
        bool drained;
        {
            std::lock_guard lock(m_mutex);
            drained = m_work.empty();
        }
        // A build leaves its pictures' memory in this thread's pool: given
        // back once the queue runs dry, before anyone waits on it.
        if (drained)
            releaseFreeMemory();
        {
            std::lock_guard lock(m_mutex);
            m_busy = false;
        }
        m_idle.notify_all();
    }
}

} // namespace platform

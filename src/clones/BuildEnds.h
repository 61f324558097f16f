#pragma once
#include <QStringList>

#include <mutex>

// The ends of builds, noted on the clone queue and taken by the main thread
// in batches: however many builds end between two turns of its event loop,
// the main thread hears of them once, and `generating` changes once.
class BuildEnds {
public:
    // Notes the end of the profile's build. True for the first end noted
    // since the last take(): the caller then asks the main thread to take.
    bool note(const QString& profile);
    // The profiles whose builds ended since the last take, in order.
    QStringList take();

private:
    std::mutex m_mutex;
    QStringList m_profiles;
};

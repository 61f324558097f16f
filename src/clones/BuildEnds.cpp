/*
 * Gathers build ends under a mutex, so one thread can note while another takes.
 */
#include "clones/BuildEnds.h"

bool BuildEnds::note(const QString& profile)
{
    std::lock_guard lock(m_mutex);
    m_profiles.append(profile);
    return m_profiles.size() == 1;
}

QStringList BuildEnds::take()
{
    std::lock_guard lock(m_mutex);
    return std::exchange(m_profiles, QStringList());
}

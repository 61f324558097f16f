#include "model/ProfilesIniCache.h"

QLRProfilesINI::Contents ProfilesIniCache::contentsAtPath(const QString& path)
{
    const platform::FileVersion version = platform::fileVersion(path);
    auto entry = m_entries.find(path);
    if (entry != m_entries.end() && version.exists && entry->version == version && version.isSettled())
        return entry->contents;
    Entry fresh{version, QLRProfilesINI::contentsAtPath(path)};
    // A version read while it might still change unseen is not kept.
    if (!version.isSettled())
        fresh.version = platform::FileVersion();
    return m_entries.insert(path, fresh)->contents;
}

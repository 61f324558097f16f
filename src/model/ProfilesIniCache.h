#pragma once
#include "model/QLRProfilesINI.h"
#include "platform/FileVersion.h"

#include <QHash>
#include <QString>

// The profiles.ini of each family as last read, reused while the file keeps
// the same version: open-profile detection runs at every process start and
// exit on the machine, and must not read the file again for every profile.
// Main thread only, like the model that owns it.
class ProfilesIniCache {
public:
    QLRProfilesINI::Contents contentsAtPath(const QString& path);

private:
    struct Entry {
        platform::FileVersion version;
        QLRProfilesINI::Contents contents;
    };
    QHash<QString, Entry> m_entries;
};

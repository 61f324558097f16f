#pragma once
#include <QString>

namespace platform {

// What tells one version of a file from another without reading it: an atomic
// replacement changes the inode, a write in place the change time or the size.
struct FileVersion {
    bool exists = false;
    quint64 device = 0;
    quint64 inode = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;
    qint64 size = 0;

    bool operator==(const FileVersion&) const = default;
    // File times are kept with the clock's coarse tick, and a freed inode
    // number is soon given out again: a file changed within the last moments
    // may change once more and keep the same version. Such a version proves nothing.
    bool isSettled() const;
};

FileVersion fileVersion(const QString& path);

} // namespace platform

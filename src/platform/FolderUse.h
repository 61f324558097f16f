#pragma once
#include <QString>
#include <QStringList>

namespace platform {

// What this user's running processes hold: every open file and working folder
// (/proc/<pid>/fd, /proc/<pid>/cwd) and every absolute path named on a command
// line (a browser's --user-data-dir=…), read once.
class FolderUse {
public:
    static FolderUse now();
    // Whether a running process uses `path` or anything under it.
    bool isUsed(const QString& path) const;
    // Whether a running process uses `path` itself (an open folder, a working
    // folder or a path on a command line), not only something under it.
    bool isUsedExactly(const QString& path) const;

private:
    QStringList m_paths;
};

} // namespace platform

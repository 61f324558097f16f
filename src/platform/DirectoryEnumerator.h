#pragma once
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace platform {

// Walks a folder depth first, yielding paths relative to it. After an entry is
// yielded the caller may call skipDescendants() so that a folder's contents are
// not visited. Symbolic links are yielded but never followed.
class DirectoryEnumerator {
public:
    explicit DirectoryEnumerator(const QString& root);

    std::optional<QString> next();
    void skipDescendants();
    // Whether the entry last yielded is a folder (not a link to one).
    bool currentIsDirectory() const { return m_currentIsDir; }

private:
    struct Level {
        QString relative;
        QStringList entries;
        int index = 0;
    };
    QString m_root;
    std::vector<Level> m_stack;
    QString m_current;
    bool m_currentIsDir = false;
    bool m_skip = false;
};

// Names of the entries of a folder (no "." or ".."), sorted; nothing when it cannot be listed.
std::optional<QStringList> contentsOfDirectory(const QString& path);
bool isDirectory(const QString& path);
bool fileExists(const QString& path);

} // namespace platform

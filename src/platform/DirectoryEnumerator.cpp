/*
 * Lists folders and walks trees without recursion. The walk keeps a stack with one level per open
 * folder, each holding its sorted names and the position of the next one. next() opens the folder
 * it yielded last only when called again, which gives the caller time to call skipDescendants().
 */
#include "platform/DirectoryEnumerator.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

std::optional<QStringList> contentsOfDirectory(const QString& path)
{
    QDir dir(path);
    // Separates a folder that cannot be listed (nothing) from an empty one (an empty list).
    if (!dir.exists() || !QFileInfo(path).isReadable())
        return std::nullopt;
    return dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

bool isDirectory(const QString& path)
{
    return QFileInfo(path).isDir();
}

bool fileExists(const QString& path)
{
    // exists() follows links, so the second test makes a dangling link count as present.
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

DirectoryEnumerator::DirectoryEnumerator(const QString& root)
    : m_root(root)
{
    // A root that cannot be listed leaves the stack empty, and the walk ends at the first next().
    if (auto entries = contentsOfDirectory(root))
        m_stack.push_back(Level{QString(), *entries, 0});
}

void DirectoryEnumerator::skipDescendants()
{
    m_skip = true;
}

std::optional<QString> DirectoryEnumerator::next()
{
    // Descend into the entry yielded last, unless told not to.
    if (!m_current.isEmpty() && m_currentIsDir && !m_skip) {
        if (auto entries = contentsOfDirectory(joinPath(m_root, m_current)); entries && !entries->isEmpty())
            m_stack.push_back(Level{m_current, *entries, 0});
    }
    // The skip request covers one entry only and is cleared even if that entry was no folder.
    m_skip = false;
    m_current.clear();
    m_currentIsDir = false;

    while (!m_stack.empty()) {
        Level& level = m_stack.back();
        if (level.index >= level.entries.size()) {
            m_stack.pop_back();
            continue;
        }
        // The index moves on before returning, so the walk resumes at the next sibling once the
        // levels above are popped.
        const QString name = level.entries.at(level.index++);
        m_current = level.relative.isEmpty() ? name : level.relative + QLatin1Char('/') + name;
        const QFileInfo info(joinPath(m_root, m_current));
        // isDir() follows links; without the second test a link to a parent folder would make the
        // walk endless.
        m_currentIsDir = info.isDir() && !info.isSymLink();
        return m_current;
    }
    return std::nullopt;
}

} // namespace platform

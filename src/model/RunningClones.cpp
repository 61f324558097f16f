/*
 * Takes one snapshot of the running applications, keyed by resolved bundle path, and answers
 * lookups from it without asking the workspace again. now() fills the index; find() resolves the
 * folder of the path it is given, puts the name back and looks up the result. Resolved bundles are
 * cached across snapshots, resolved folders within one snapshot.
 */
#include "model/RunningClones.h"
#include "platform/ResolvedPath.h"

#include <QSet>

namespace {

// Process bundle paths resolved once: the same few applications are seen at
// every refresh, and each resolution costs a system call per path component.
QString resolvedBundle(const QString& path)
{
    static QHash<QString, QString> cache;
    if (const auto known = cache.constFind(path); known != cache.cend())
        return *known;
    // Emptied whole once past 4096 entries, so a long session cannot grow it without bound.
    if (cache.size() > 4096)
        cache.clear();
    return *cache.insert(path, platform::resolvedPath(path));
}

} // namespace

RunningClones RunningClones::now()
{
    RunningClones index;
    for (const platform::RunningApplication& application : platform::Workspace::shared().runningApplications()) {
        if (application.bundlePath.isEmpty())
            continue;
        const QString resolved = resolvedBundle(application.bundlePath);
        // Several processes can share a bundle: the first one listed is kept.
        if (!index.m_byBundle.contains(resolved))
            index.m_byBundle.insert(resolved, application);
    }
    return index;
}

std::optional<platform::RunningApplication> RunningClones::find(const QString& clonePath) const
{
    if (m_byBundle.isEmpty() || clonePath.isEmpty())
        return std::nullopt;
    // Profile apps share one folder: resolve it once, not every bundle in it.
    const qsizetype slash = clonePath.lastIndexOf(QLatin1Char('/'));
    // "/x/Apps/A.app" gives the folder "/x/Apps" and the name "A.app"; "/A.app" gives the folder
    // "/", whose slash must not be doubled below.
    const QString folder = slash > 0 ? clonePath.left(slash) : QStringLiteral("/");
    auto resolvedFolder = m_resolvedFolders.constFind(folder);
    if (resolvedFolder == m_resolvedFolders.cend())
        resolvedFolder = m_resolvedFolders.insert(folder, platform::resolvedPath(folder));
    const QString name = clonePath.mid(slash + 1);
    const QString resolved = resolvedFolder->endsWith(QLatin1Char('/')) ? *resolvedFolder + name
                                                                         : *resolvedFolder + QLatin1Char('/') + name;
    const auto found = m_byBundle.constFind(resolved);
    if (found == m_byBundle.cend())
        return std::nullopt;
    return *found;
}

QSet<QString> RunningClones::resolvedBundlePaths() const
{
    return QSet<QString>(m_byBundle.keyBegin(), m_byBundle.keyEnd());
}

/*
 * Takes a snapshot of the paths that running processes hold, then answers whether a given path is
 * among them. The queries read only the stored list, so files opened after now() do not show until
 * another snapshot is taken.
 */
#include "platform/FolderUse.h"
#include "platform/ProcessList.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace platform {

namespace {

void addPathsOf(int pid, QStringList& paths)
{
    const QString proc = QStringLiteral("/proc/%1").arg(pid);
    const QString cwd = QFileInfo(proc + QStringLiteral("/cwd")).symLinkTarget();
    if (!cwd.isEmpty())
        paths.append(cwd);
    const QString fds = proc + QStringLiteral("/fd");
    for (const QString& fd : QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = QFileInfo(fds + QLatin1Char('/') + fd).symLinkTarget();
        if (target.startsWith(QLatin1Char('/')))
            paths.append(target);
    }
    for (const QString& argument : processArguments(pid)) {
        const qsizetype slash = argument.indexOf(QLatin1Char('/'));
        // Takes an absolute path that is the whole argument or follows "=": "--dir=/a/b" gives
        // /a/b. In "a/b" the slash follows another character, so the argument is skipped.
        if (slash >= 0 && (slash == 0 || argument.at(slash - 1) == QLatin1Char('=')))
            paths.append(QDir::cleanPath(argument.mid(slash)));
    }
}

} // namespace

FolderUse FolderUse::now()
{
    FolderUse use;
    // This process is left out, so its own open files do not count as use.
    const qint64 self = ::getpid();
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const int pid = entry.toInt(&number);
        if (!number || pid == self || !describeProcess(pid)) // ours only, live
            continue;
        addPathsOf(pid, use.m_paths);
    }
    return use;
}

bool FolderUse::isUsed(const QString& path) const
{
    const QString clean = QDir::cleanPath(path);
    const QString resolved = QFileInfo(clean).canonicalFilePath();
    // Both spellings are tried, because a command line may name a path through a link while /proc
    // shows the real one.
    for (const QString& candidate : {clean, resolved}) {
        // The canonical path is empty when nothing exists there; the prefix would then be "/" and
        // match every absolute path.
        if (candidate.isEmpty())
            continue;
        // The slash keeps /data/ab from counting as inside /data/a.
        const QString inside = candidate + QLatin1Char('/');
        for (const QString& used : m_paths)
            if (used == candidate || used.startsWith(inside))
                return true;
    }
    return false;
}

bool FolderUse::isUsedExactly(const QString& path) const
{
    const QString clean = QDir::cleanPath(path);
    const QString resolved = QFileInfo(clean).canonicalFilePath();
    return m_paths.contains(clean) || (!resolved.isEmpty() && m_paths.contains(resolved));
}

} // namespace platform

/*
 * Turns bursts of file changes in the install folders into one update of the bundles. The two
 * watcher signals start a single-shot timer, whose timeout runs settle; settle calls bringInStep
 * and then rewatch, so the watched paths follow what is now installed. The constructor only sets
 * up the watches: it builds no bundles.
 */
#include "platform/InstalledApplications.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

namespace platform {

struct InstalledApplicationsWatcher::Private {
    QString applicationsFolder;
    QString systemRoot;
    QFileSystemWatcher watcher;
    QTimer settle;
};

InstalledApplicationsWatcher::InstalledApplicationsWatcher(const QString& applicationsFolder, const QString& systemRoot,
                                                           int settleMs, QObject* parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
    d->applicationsFolder = applicationsFolder;
    d->systemRoot = systemRoot;
    d->settle.setSingleShot(true);
    d->settle.setInterval(settleMs);
    connect(&d->settle, &QTimer::timeout, this, &InstalledApplicationsWatcher::settle);
    // start() on a running timer begins the wait anew: with 3000 ms, changes at 0 and 2000 ms lead
    // to one timeout at 5000 ms.
    connect(&d->watcher, &QFileSystemWatcher::directoryChanged, &d->settle, qOverload<>(&QTimer::start));
    connect(&d->watcher, &QFileSystemWatcher::fileChanged, &d->settle, qOverload<>(&QTimer::start));
    rewatch();
}

// Defined here because unique_ptr needs the complete Private to delete it.
InstalledApplicationsWatcher::~InstalledApplicationsWatcher() = default;

QStringList InstalledApplicationsWatcher::watchedPaths() const
{
    return d->watcher.directories() + d->watcher.files();
}

void InstalledApplicationsWatcher::rewatch()
{
    const QStringList old = watchedPaths();
    if (!old.isEmpty())
        d->watcher.removePaths(old);
    QStringList paths;
    for (const Installation& installation : InstalledApplications::find(d->systemRoot)) {
        paths << installation.folder;
        // An upgrade replaces the program by a rename: the folder sees it, and
        // the file itself is watched for an in-place rewrite.
        if (QFileInfo(installation.programFile).isFile())
            paths << installation.programFile;
    }
    if (!paths.isEmpty())
        d->watcher.addPaths(paths);
}

void InstalledApplicationsWatcher::settle()
{
    const QStringList rebuilt = InstalledApplications::bringInStep(d->applicationsFolder, d->systemRoot);
    // Qt drops its watch on a file that was renamed or removed, so the new one has to be added
    // again.
    rewatch();
    if (!rebuilt.isEmpty())
        emit applicationsChanged(rebuilt);
}

} // namespace platform

/*
 * Keeps a list of running processes in pid order and reports launches and ends from two sources.
 * Processes started elsewhere are found by a timer that runs rescan(), which compares a fresh list
 * with the stored snapshot. Those started by openApplication() stand in the opened table, and
 * their end is reported by openedProcessExited() through a process handle, so rescan() keeps
 * silent about them. The mutex guards the lists and is released before any signal or callback, so
 * a slot may ask for the list again. Timer and notifiers live in the object's own thread, and
 * calls from other threads are passed to it.
 */
#include "platform/Workspace.h"
#include "platform/Log.h"
#include "platform/ProcessList.h"
#include "platform/Spawn.h"
#include "platform/Trash.h"
#include "platform/WindowActivation.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QMetaMethod>
#include <QMutex>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <csignal>

namespace platform {

bool RunningApplication::isTerminated() const
{
    // The start time goes along with the pid because the number alone may later belong to another
    // process.
    return pid <= 0 || !processIsAlive(pid, startTime);
}

bool RunningApplication::activate() const
{
    return !isTerminated() && activateProcessWindows(pid);
}

namespace {

// Long enough for a browser to write its session and profile on a loaded
// machine; a process that asks the user something on close (unsaved work)
// gets its signal after that.
int g_politeQuitTimeoutMs = 15000;

} // namespace

void RunningApplication::setPoliteQuitTimeout(int milliseconds)
{
    g_politeQuitTimeoutMs = milliseconds;
}

// True means that the request went out, not that the process has ended.
bool RunningApplication::terminate() const
{
    if (isTerminated())
        return false;
    if (closeProcessWindows(pid) == 0)
        return ::kill(pid, SIGTERM) == 0;
    // A copy, because this object may be gone when the timer fires. Its start time lets the later
    // check tell this process from another one with the same pid.
    const RunningApplication application = *this;
    // The timeout is read now, so a later setPoliteQuitTimeout() does not move a pending signal.
    // The timer is tied to the application object: if that is destroyed first, no SIGTERM follows.
    QTimer::singleShot(g_politeQuitTimeoutMs, QCoreApplication::instance(), [application] {
        if (application.isTerminated())
            return;
        log(QStringLiteral("Le processus %1 ne s'est pas fermé à la demande de ses fenêtres : SIGTERM")
                .arg(application.pid));
        ::kill(application.pid, SIGTERM);
    });
    return true;
}

namespace {

RunningApplication fromProcess(const ProcessInfo& info)
{
    return RunningApplication{info.pid, info.executablePath, info.bundlePath, info.startTime};
}

// The sort in readList(), the insertion in openApplication() and the side-by-side walk in rescan()
// all depend on this one order.
bool lessByPid(const RunningApplication& a, const RunningApplication& b)
{
    return a.pid < b.pid;
}

} // namespace

struct Workspace::Private {
    struct Opened {
        RunningApplication application;
        // Shared, so that watchOpenedProcess() can still use the handle after it releases the
        // mutex.
        std::shared_ptr<ProcessHandle> handle;
        // Null until watchOpenedProcess() has run, and also when the handle is not valid.
        QSocketNotifier* notifier = nullptr;
    };

    // Guards everything below: the list may be read from any thread.
    mutable QMutex mutex;
    mutable ProcessScanner scanner;
    mutable QList<RunningApplication> snapshot;
    // False means that the snapshot is no base for comparison: the next rescan() stores its list
    // without announcing anything.
    mutable bool scanned = false;
    ProcessListSource source;
    QHash<int, Opened> opened;
    QTimer* timer = nullptr;
    // Set once the timer runs for a listener; from then on runningApplications() returns the
    // snapshot instead of reading anew.
    bool listening = false;

    // The current list: scanned (or from the source), with the processes we
    // opened carrying the bundle they were opened as.
    QList<RunningApplication> readList() const
    {
        // The caller must hold the mutex. The source runs under it as well, so it must not call
        // back into runningApplications() or another method that locks.
        QList<RunningApplication> list;
        if (source) {
            list = source();
        } else {
            const QList<ProcessInfo> processes = scanner.scan();
            list.reserve(processes.size() + opened.size());
            for (const ProcessInfo& info : processes)
                list.append(fromProcess(info));
        }
        QSet<int> present;
        for (RunningApplication& application : list) {
            const auto own = opened.constFind(application.pid);
            if (own != opened.cend()) {
                application = own->application;
                present.insert(application.pid);
            }
        }
        // A process we opened stays in the list even when the scan does not show it, until
        // openedProcessExited() takes it out of the table.
        for (auto it = opened.cbegin(); it != opened.cend(); ++it)
            if (!present.contains(it.key()))
                list.append(it->application);
        std::sort(list.begin(), list.end(), lessByPid);
        return list;
    }
};

Workspace::Workspace()
    : d(std::make_unique<Private>())
{
    // The cast gives null in a program without a GUI application object, which then gets no
    // activation signal.
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(gui, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive)
                emit applicationDidBecomeActive();
        });
    }
}

Workspace::~Workspace() = default;

Workspace& Workspace::shared()
{
    // The first call may come from a worker thread. The object is then moved to the application's
    // thread, where an event loop can serve its timer and notifiers; the creating thread must do
    // this, as only an object's current thread may push it elsewhere.
    static Workspace* workspace = [] {
        auto* created = new Workspace();
        if (QCoreApplication::instance() && created->thread() != QCoreApplication::instance()->thread())
            created->moveToThread(QCoreApplication::instance()->thread());
        return created;
    }();
    return *workspace;
}

QList<RunningApplication> Workspace::runningApplications() const
{
    QMutexLocker lock(&d->mutex);
    // While nobody listens there is no rescan to keep the list current.
    if (!d->scanned || !d->listening) {
        d->snapshot = d->readList();
        d->scanned = true;
    }
    return d->snapshot;
}

std::optional<RunningApplication> Workspace::runningApplication(int pid) const
{
    {
        QMutexLocker lock(&d->mutex);
        // The table comes first because it holds the bundle the process was opened as. Other pids
        // are described directly, so this works without any scan.
        const auto own = d->opened.constFind(pid);
        if (own != d->opened.cend())
            return own->application.isTerminated() ? std::nullopt : std::optional(own->application);
    }
    if (const auto info = describeProcess(pid))
        return fromProcess(*info);
    return std::nullopt;
}

void Workspace::rescan()
{
    QList<RunningApplication> launched;
    QList<RunningApplication> terminated;
    {
        QMutexLocker lock(&d->mutex);
        const QList<RunningApplication> fresh = d->readList();
        if (d->scanned) {
            // Both lists are in pid order: walk them side by side.
            auto before = d->snapshot.cbegin();
            auto now = fresh.cbegin();
            // With 10, 20, 30 before and 10, 25, 30 now: 10 matches, 20 is below 25 and has ended,
            // 25 is below 30 and is new, 30 matches. A side that has run out leaves the rest of
            // the other as ended or new.
            while (before != d->snapshot.cend() || now != fresh.cend()) {
                if (now == fresh.cend() || (before != d->snapshot.cend() && before->pid < now->pid)) {
                    if (!d->opened.contains(before->pid))
                        terminated.append(*before);
                    ++before;
                } else if (before == d->snapshot.cend() || now->pid < before->pid) {
                    if (!d->opened.contains(now->pid))
                        launched.append(*now);
                    ++now;
                } else {
                    if (!(*before == *now) && !d->opened.contains(now->pid)) {
                        // Same pid, another program (exec, or the pid was reused).
                        terminated.append(*before);
                        launched.append(*now);
                    }
                    ++before;
                    ++now;
                }
            }
        }
        d->snapshot = fresh;
        d->scanned = true;
    }
    // Ends go out before launches, so a reused pid is reported gone before its new program is
    // announced.
    for (const RunningApplication& application : terminated)
        emit didTerminateApplication(application);
    for (const RunningApplication& application : launched)
        announceLaunch(application);
}

void Workspace::announceLaunch(const RunningApplication& application)
{
    emit didLaunchApplication(application);
    // A launch is followed by up to four settle signals, after 1, 3, 10 and 30 seconds, so
    // listeners must accept repeats. Each one is dropped if the process has ended by then.
    for (const int delay : {1000, 3000, 10000, 30000}) {
        QTimer::singleShot(delay, this, [this, application] {
            if (!application.isTerminated())
                emit didSettleApplication(application);
        });
    }
}

void Workspace::setScanInterval(int milliseconds)
{
    // Runs at once in the object's own thread and is queued from any other, since a QTimer may be
    // handled only in its thread.
    QMetaObject::invokeMethod(this, [this, milliseconds] {
        ensureScanning();
        // The floor matters for 0, which would make the timer fire on every pass of the event
        // loop. This sets the pace but does not start the polling.
        d->timer->setInterval(std::max(10, milliseconds));
    });
}

void Workspace::setProcessListSource(ProcessListSource source)
{
    {
        QMutexLocker lock(&d->mutex);
        d->source = std::move(source);
        // The next reading becomes the new base, so switching the source does not report its whole
        // list as launches and ends.
        d->scanned = false;
    }
}

void Workspace::connectNotify(const QMetaMethod& signal)
{
    // Only the launch and end signals start the polling. Qt calls this in the connecting thread,
    // hence the hand-over below.
    if (signal == QMetaMethod::fromSignal(&Workspace::didLaunchApplication)
        || signal == QMetaMethod::fromSignal(&Workspace::didTerminateApplication)) {
        QMetaObject::invokeMethod(this, [this] {
            ensureScanning();
            // A second listener finds the timer active and leaves the snapshot alone; replacing it
            // here would swallow changes that the next rescan() has yet to report.
            if (!d->timer->isActive()) {
                QMutexLocker lock(&d->mutex);
                d->snapshot = d->readList(); // the list the notifications start from
                d->scanned = true;
                d->listening = true;
                d->timer->start();
            }
        });
    }
}

void Workspace::ensureScanning()
{
    if (d->timer)
        return;
    d->timer = new QTimer(this);
    d->timer->setInterval(1000);
    connect(d->timer, &QTimer::timeout, this, &Workspace::rescan);
}

void Workspace::openApplication(const QString& bundlePath, const QStringList& arguments, OpenCompletion completion)
{
    // Always queued, so the completion runs in this object's thread and not inside
    // openApplication(), even when the launch fails at once.
    auto finish = [this, completion](std::optional<RunningApplication> application, std::optional<Error> error) {
        QMetaObject::invokeMethod(
            this, [completion, application, error] {
                if (completion)
                    completion(application, error);
            },
            Qt::QueuedConnection);
    };

    Error error;
    const auto executable = bundleExecutable(bundlePath, &error);
    if (!executable)
        return finish(std::nullopt, error);
    const auto pid = spawnDetached(*executable, arguments, &error);
    if (!pid)
        return finish(std::nullopt, error);

    RunningApplication application{*pid, *executable, QDir::cleanPath(QFileInfo(bundlePath).absoluteFilePath()),
                                   processStartTime(*pid).value_or(0)};
    {
        // Once the pid is in the table, rescan() leaves its launch to the queued step below, so it
        // is not announced twice.
        QMutexLocker lock(&d->mutex);
        Private::Opened opened;
        opened.application = application;
        opened.handle = std::make_shared<ProcessHandle>(*pid);
        d->opened.insert(*pid, opened);
        if (d->scanned) {
            // An entry a scan already made for this pid is replaced, and the new one goes to its
            // place in pid order: 20 is put before 30 in 10, 30. Appending it would upset the walk
            // in rescan().
            d->snapshot.removeIf([&](const RunningApplication& item) { return item.pid == application.pid; });
            d->snapshot.insert(std::lower_bound(d->snapshot.begin(), d->snapshot.end(), application, lessByPid),
                               application);
        }
    }
    QMetaObject::invokeMethod(
        this, [this, application, completion] {
            watchOpenedProcess(application.pid);
            announceLaunch(application);
            if (completion)
                completion(application, std::nullopt);
        },
        Qt::QueuedConnection);
}

void Workspace::watchOpenedProcess(int pid)
{
    // The handle is copied out because openedProcessExited() takes the mutex itself and must be
    // called after it is released.
    std::shared_ptr<ProcessHandle> handle;
    {
        QMutexLocker lock(&d->mutex);
        auto own = d->opened.find(pid);
        if (own == d->opened.end())
            return;
        handle = own->handle;
        if (handle->isValid()) {
            own->notifier = new QSocketNotifier(qintptr(handle->fd()), QSocketNotifier::Read, this);
            connect(own->notifier, &QSocketNotifier::activated, this, [this, pid] { openedProcessExited(pid); });
        }
    }
    if (!handle->isValid())
        openedProcessExited(pid); // without a handle we cannot watch it: treat it as gone once reaped
}

void Workspace::openedProcessExited(int pid)
{
    RunningApplication application;
    {
        QMutexLocker lock(&d->mutex);
        auto own = d->opened.find(pid);
        // A repeated call finds no entry and returns, so one opened process is reported ended
        // once.
        if (own == d->opened.end())
            return;
        if (own->handle->isValid() && !own->handle->reapIfExited())
            return; // still running
        if (own->notifier) {
            // Disabled at once, since a descriptor that stays readable would keep firing. Deletion
            // waits for the event loop because this may be running inside the notifier's own
            // signal.
            own->notifier->setEnabled(false);
            own->notifier->deleteLater();
        }
        application = own->application;
        d->opened.erase(own);
        // The pid has just left the table, so if it stayed in the snapshot the next rescan() would
        // report the same end again.
        d->snapshot.removeIf([pid](const RunningApplication& item) { return item.pid == pid; });
    }
    emit didTerminateApplication(application);
}

bool Workspace::openURL(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

void Workspace::revealInFileManager(const QStringList& paths)
{
    if (paths.isEmpty())
        return;
    const QString folder = QFileInfo(paths.first()).absolutePath();
    // Used when the file manager cannot be asked. It holds the folder by value because the D-Bus
    // answer arrives after this method has returned.
    auto openFolder = [folder] { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); };

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return openFolder();
    QStringList uris;
    for (const QString& path : paths)
        uris.append(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString(QUrl::FullyEncoded));
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << uris << QString();
    // Asynchronous, so the caller does not wait. An error, which includes no answer within 5000
    // ms, opens the folder of the first path without selecting anything.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [openFolder](QDBusPendingCallWatcher* finished) {
        if (finished->isError())
            openFolder();
        finished->deleteLater();
    });
}

bool Workspace::moveToTrash(const QString& path, Error* error)
{
    return moveItemToTrash(path, error);
}

} // namespace platform

#pragma once
#include "platform/Error.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace platform {

// A process seen by the workspace. bundlePath is the innermost "*.app" folder
// holding its executable, empty when it has none; for a process the workspace
// started itself it is the bundle that was opened.
struct RunningApplication {
    int pid = 0;
    QString executablePath;
    QString bundlePath;
    // When the process started (0: unknown), so that a later process reusing
    // the pid is not taken for this one.
    qint64 startTime = 0;

    bool isTerminated() const;
    // Raises the process's windows; false when it has none.
    bool activate() const;
    // Asks it to quit the way the user quits it: its windows are asked to
    // close (as the window manager's close button does), and only when it
    // still runs after a bounded wait, or shows no window, does it get
    // SIGTERM. A browser ended by a signal keeps no session and shows its
    // restore page at the next start. Returns at once; false when it had
    // already ended.
    bool terminate() const;
    // The wait between closing the windows and the signal (tests).
    static void setPoliteQuitTimeout(int milliseconds);

    bool operator==(const RunningApplication&) const = default;
};

// Stands in for the system's workspace: running applications, launches, and
// the launch/termination notifications of every application on the machine,
// delivered on the main thread. Processes opened here are watched directly
// and reported the moment they exit; the others are found by a light rescan
// of the process list, which runs while anyone listens to the notifications.
class Workspace : public QObject {
    Q_OBJECT
public:
    static Workspace& shared();
    ~Workspace() override;

    // Applications in pid order, as of the last scan.
    QList<RunningApplication> runningApplications() const;
    // Any live process with this pid, application or not.
    std::optional<RunningApplication> runningApplication(int pid) const;

    using OpenCompletion = std::function<void(std::optional<RunningApplication>, std::optional<Error>)>;
    // Opens the bundle as a new instance with the arguments, detached in its own
    // session. The completion runs on the main thread, after the call returns.
    void openApplication(const QString& bundlePath, const QStringList& arguments, OpenCompletion completion);

    bool openURL(const QUrl& url);
    // Shows the items selected in the file manager, or opens the folder of the
    // first when no file manager answers on the session bus.
    void revealInFileManager(const QStringList& paths);
    bool moveToTrash(const QString& path, Error* error = nullptr);

    // Reads the process list now and sends the notifications for what changed.
    void rescan();
    // Time between two rescans while someone listens (default 1000 ms).
    void setScanInterval(int milliseconds);
    // Tests and benchmarks: the process list comes from `source` instead of
    // /proc (an empty function restores /proc). Processes opened here are
    // still added to it.
    using ProcessListSource = std::function<QList<RunningApplication>()>;
    void setProcessListSource(ProcessListSource source);

signals:
    void didLaunchApplication(const platform::RunningApplication& application);
    void didTerminateApplication(const platform::RunningApplication& application);
    // Sent 1, 3, 10 and 30 seconds after an application's launch was announced,
    // while it still runs. Here a launch is announced as soon as the process
    // exists, before the application has finished starting: what it does
    // then (a browser locking its profile folder) shows only to a later look.
    void didSettleApplication(const platform::RunningApplication& application);
    void applicationDidBecomeActive();
    // The installed applications' bundles were brought in step after a
    // package change: a source may have a new version even while this
    // program sits in the tray and never becomes active.
    void installedApplicationsChanged();

protected:
    void connectNotify(const QMetaMethod& signal) override;

private:
    Workspace();
    void ensureScanning();
    void watchOpenedProcess(int pid);
    void openedProcessExited(int pid);
    void announceLaunch(const RunningApplication& application);

    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace platform

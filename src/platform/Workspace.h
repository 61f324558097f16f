#pragma once
#include "platform/Error.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

namespace platform {

// A process seen by the workspace. bundlePath is the innermost "*.app" folder
// holding its executable, empty when it has none.
struct RunningApplication {
    int pid = 0;
    QString executablePath;
    QString bundlePath;

    bool isTerminated() const;
    // Raises the process's windows; false when it has none.
    bool activate() const;
    // Asks it to quit (SIGTERM).
    bool terminate() const;

    bool operator==(const RunningApplication&) const = default;
};

// Stands in for the system's workspace: running applications, launches, and
// the launch/termination notifications of every application on the machine,
// delivered on the main thread.
class Workspace : public QObject {
    Q_OBJECT
public:
    static Workspace& shared();

    QList<RunningApplication> runningApplications() const;
    std::optional<RunningApplication> runningApplication(int pid) const;

    using OpenCompletion = std::function<void(std::optional<RunningApplication>, std::optional<Error>)>;
    // Opens the bundle as a new instance with the arguments, detached in its own
    // session. The completion runs on the main thread.
    void openApplication(const QString& bundlePath, const QStringList& arguments, OpenCompletion completion);

    bool openURL(const QUrl& url);
    void revealInFileManager(const QStringList& paths);
    bool moveToTrash(const QString& path, Error* error = nullptr);

signals:
    void didLaunchApplication(const platform::RunningApplication& application);
    void didTerminateApplication(const platform::RunningApplication& application);
    void applicationDidBecomeActive();

private:
    Workspace();
};

} // namespace platform

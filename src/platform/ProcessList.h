#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// What /proc tells about one process.
struct ProcessInfo {
    int pid = 0;
    int parentPid = 0;
    int sessionId = 0;
    // Clock ticks since boot at which the process started: with the pid, it
    // tells a process apart from a later one that reuses its pid.
    qint64 startTime = 0;
    QString executablePath;
    // The innermost "*.app" folder holding the executable (argv[0] when the
    // executable cannot be read); empty when it lies in no bundle.
    QString bundlePath;
};

// The innermost "*.app" folder that holds `path` (the path itself excluded);
// empty when there is none. Only absolute paths count.
QString bundlePathHolding(const QString& path);

// Reads one process; nothing when it does not exist, has exited (zombie), is
// a kernel thread or runs as another user.
std::optional<ProcessInfo> describeProcess(int pid);
// The start time of a live process, nothing when it is gone or a zombie.
std::optional<qint64> processStartTime(int pid);
// How long ago a live process started, in seconds.
std::optional<double> processAgeSeconds(int pid);
// Whether the process with this pid is the one that started at `startTime`
// (0: any) and has not exited.
bool processIsAlive(int pid, qint64 startTime = 0);
// Its command line, argv[0] first; empty when unreadable.
QStringList processArguments(int pid);

// Keeps the list of running applications up to date with cheap rescans: a
// process already seen is only re-read when its executable changed (exec).
// Only this user's processes are listed. An application is a live process
// that is not a helper of another: neither
// its parent nor the leader of its session runs the same bundle (or, outside
// bundles, the same executable). A browser's content and GPU processes, and
// the crash helpers it detaches, are not applications.
class ProcessScanner {
public:
    // Applications in pid order.
    QList<ProcessInfo> scan();

private:
    struct Entry {
        QByteArray exeLink; // as read from /proc/<pid>/exe; empty when unreadable
        ProcessInfo info;
        bool application = false;
    };
    QHash<int, Entry> m_entries;
};

} // namespace platform

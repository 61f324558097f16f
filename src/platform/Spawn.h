#pragma once
#include "platform/Error.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// The executable a bundle declares: "CFBundleExecutable" of Contents/Info.plist,
// under Contents/MacOS. Nothing (and an error) when the bundle, its Info.plist,
// the key or the executable is missing or malformed.
std::optional<QString> bundleExecutable(const QString& bundlePath, Error* error = nullptr);

// How far a started program is set apart from us.
enum class Detach {
    // An application: a session of its own, as the system starts one, so
    // that it outlives us and any terminal we were started from.
    session,
    // A short-lived helper that passes something to a running application
    // and exits (an engine handing a link to its instance): a process group
    // of its own, so that a terminal's Ctrl+C meant for us does not reach
    // it, but in our session. The scheduler shares the processor between
    // sessions first; a helper in a session of its own took ~90 ms longer to
    // hand a link over on a busy two-core machine than in ours.
    processGroup,
};

// Starts a program detached from us, the way the system starts an application:
// in a session of its own (or only a process group, see Detach), working
// folder "/", standard streams on /dev/null, default signal handling, our
// environment with the tools folder appended to PATH (profile-app launchers
// call `osascript` and `defaults` from there).
// Returns the pid once the program runs. The caller owns the child: it must be
// reaped (see ProcessHandle), or the caller must exit.
std::optional<int> spawnDetached(const QString& executable, const QStringList& arguments, Error* error = nullptr,
                                 Detach detach = Detach::session);

// A Linux process file descriptor for a child: readable once the child exits,
// and the way to reap it without touching any other child.
class ProcessHandle {
public:
    explicit ProcessHandle(int pid);
    ~ProcessHandle();
    ProcessHandle(const ProcessHandle&) = delete;
    ProcessHandle& operator=(const ProcessHandle&) = delete;

    bool isValid() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    int pid() const { return m_pid; }
    // Reaps the child when it has exited and gives its wait status; nothing while it runs.
    // A child reaped elsewhere counts as exited (status -1).
    std::optional<int> reapIfExited();
    // Waits at most timeoutMs for the child to exit, reaping it; nothing on time-out.
    std::optional<int> waitForExit(int timeoutMs);

private:
    int m_pid = 0;
    int m_fd = -1;
};

} // namespace platform

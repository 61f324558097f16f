/*
 * Finds the executable of a bundle, starts programs without waiting for them, and follows a
 * started child through a pidfd. spawnDetached prepares the arguments and environment, then lets
 * posix_spawn apply the descriptor, signal and session setup in the child. The pid it returns is
 * meant for a ProcessHandle, which waits with poll and reaps with waitid. Make the handle before
 * anything reaps the child, because the system may reuse the number afterwards.
 */
#include "platform/CStringArray.h"
#include "platform/Spawn.h"
#include "platform/Paths.h"
#include "platform/ProfileAppDesktopEntry.h"
#include "platform/PropertyList.h"

#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace platform {

namespace {

// glibc 2.36 knows neither P_PIDFD nor a usable pidfd_open declaration for C++.
constexpr idtype_t kPidFdIdType = idtype_t(3);

Error workspaceError(const QString& message)
{
    return Error::make(QStringLiteral("Workspace"), message);
}

bool isUtf8Locale(const QByteArray& value)
{
    const QByteArray lower = value.toLower();
    return lower.contains("utf-8") || lower.contains("utf8");
}

// Our environment, with the tools folder appended to PATH when it is not there
// yet, and a UTF-8 character type: profile-app paths hold "–", which `ps` in
// the launcher script prints as "?" in the C locale and then never matches.
QList<QByteArray> childEnvironment(const QString& executable)
{
    QList<QByteArray> entries;
    const QByteArray tools = QFile::encodeName(toolsDirectory());
    bool sawPath = false;
    const QByteArray all = qgetenv("LC_ALL");
    // The order in which the C library picks the character type: LC_ALL, then LC_CTYPE, then LANG,
    // with an empty value counting as unset.
    const QByteArray ctype = !all.isEmpty() ? all : !qgetenv("LC_CTYPE").isEmpty() ? qgetenv("LC_CTYPE") : qgetenv("LANG");
    // LC_ALL overrides LC_CTYPE, so when it is set an added LC_CTYPE would have no effect and the
    // environment is left alone.
    const bool needsUtf8 = all.isEmpty() && !isUtf8Locale(ctype);
    if (needsUtf8)
        entries.push_back("LC_CTYPE=C.UTF-8");
    for (char** variable = environ; variable && *variable; ++variable) {
        QByteArray entry(*variable);
        // The inherited entry is dropped because the replacement is already in the list, and a
        // duplicate name would leave the choice to the reader.
        if (needsUtf8 && entry.startsWith("LC_CTYPE="))
            continue;
        if (entry.startsWith("PATH=")) {
            sawPath = true;
            const QList<QByteArray> parts = entry.mid(5).split(':');
            // The first 5 characters are "PATH=". An empty PATH gets no colon before the tools
            // folder, since an empty element means the current folder.
            if (!tools.isEmpty() && !parts.contains(tools))
                entry += (entry.size() > 5 ? ":" : "") + tools;
        }
        entries.push_back(entry);
    }
    if (!sawPath)
        entries.push_back("PATH=/usr/local/bin:/usr/bin:/bin" + (tools.isEmpty() ? QByteArray() : ":" + tools));
    // A profile app's windows carry its own class.
    for (const QByteArray& variable : windowClassEnvironment(executable)) {
        // The name keeps its equals sign: for FOO=bar the prefix is FOO=, which removes an
        // inherited FOO=old but leaves FOOBAR=old in place.
        const QByteArray name = variable.left(variable.indexOf('=') + 1);
        entries.removeIf([&](const QByteArray& entry) { return entry.startsWith(name); });
        entries.push_back(variable);
    }
    return entries;
}

} // namespace

std::optional<QString> bundleExecutable(const QString& bundlePath, Error* error)
{
    if (bundlePath.isEmpty() || !QFileInfo(bundlePath).isDir()) {
        setError(error, workspaceError(QStringLiteral("No application at %1").arg(bundlePath)));
        return std::nullopt;
    }
    const QString infoPath = joinPath(bundlePath, QStringLiteral("Contents/Info.plist"));
    QString parseError;
    const auto info = readPropertyListFile(infoPath, &parseError);
    if (!info || info->typeId() != QMetaType::QVariantMap) {
        setError(error, workspaceError(QStringLiteral("Unreadable Info.plist in %1").arg(bundlePath)));
        return std::nullopt;
    }
    const QVariant name = info->toMap().value(QStringLiteral("CFBundleExecutable"));
    const QString executable = name.typeId() == QMetaType::QString ? name.toString() : QString();
    // The name must be a direct child of Contents/MacOS, so dot names and slashes are refused. A
    // null character would cut the path short once it becomes a C string.
    if (executable.isEmpty() || executable == QLatin1String(".") || executable == QLatin1String("..")
        || executable.contains(QLatin1Char('/')) || executable.contains(QChar(0))) {
        setError(error, workspaceError(QStringLiteral("No valid CFBundleExecutable in %1").arg(infoPath)));
        return std::nullopt;
    }
    const QString path = joinPath(bundlePath, QStringLiteral("Contents/MacOS/") + executable);
    const QFileInfo file(path);
    if (!file.isFile() || !file.isExecutable()) {
        setError(error, workspaceError(QStringLiteral("Executable %1 not found").arg(path)));
        return std::nullopt;
    }
    return path;
}

std::optional<int> spawnDetached(const QString& executable, const QStringList& arguments, Error* error, Detach detach)
{
    const QByteArray program = QFile::encodeName(executable);
    QList<QByteArray> argStorage{program};
    for (const QString& argument : arguments)
        argStorage.push_back(argument.toLocal8Bit());
    CStringArray argv(std::move(argStorage));
    CStringArray envp(childEnvironment(executable));

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // Actions run in the order they were added. Descriptors 0 to 2 are in place by now, and
    // everything from 3 up is closed so that the child holds none of our files or sockets.
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawn_file_actions_addchdir_np(&actions, "/");

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    // The signal mask and ignored signals survive an exec, so without these two settings the child
    // would inherit whatever the calling thread had blocked or ignored.
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (detach == Detach::session) {
        flags |= POSIX_SPAWN_SETSID;
    } else {
        flags |= POSIX_SPAWN_SETPGROUP;
        // Group 0 makes the child the leader of a new group whose number is its own pid.
        posix_spawnattr_setpgroup(&attributes, 0);
    }
    posix_spawnattr_setflags(&attributes, flags);

    pid_t pid = 0;
    // posix_spawn returns the error number itself, which is why strerror gets result and not
    // errno.
    const int result = ::posix_spawn(&pid, program.constData(), &actions, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) {
        setError(error, workspaceError(QStringLiteral("Cannot start %1: %2")
                                           .arg(executable, QString::fromLocal8Bit(std::strerror(result)))));
        return std::nullopt;
    }
    return int(pid);
}

ProcessHandle::ProcessHandle(int pid)
    : m_pid(pid)
{
    // A pid of 0 or less, or a failed call, leaves m_fd negative, and the other methods test for
    // that. The kernel sets close-on-exec on a pidfd by itself.
    if (pid > 0)
        m_fd = int(::syscall(SYS_pidfd_open, pid, 0));
}

ProcessHandle::~ProcessHandle()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::optional<int> ProcessHandle::reapIfExited()
{
    if (m_fd < 0)
        return -1;
    siginfo_t info;
    // With WNOHANG, waitid also returns 0 when the child is still running. Cleared beforehand,
    // si_pid stays 0 in that case and tells it apart from an exit.
    std::memset(&info, 0, sizeof info);
    int result;
    do {
        result = ::waitid(kPidFdIdType, id_t(m_fd), &info, WEXITED | WNOHANG);
    } while (result < 0 && errno == EINTR);
    if (result < 0)
        return -1; // not our child any more, or already reaped
    if (info.si_pid == 0)
        return std::nullopt;
    // An exit with status 3 gives 3; a child ended by signal 9 gives 128 + 9 = 137, as a shell
    // reports it.
    return info.si_code == CLD_EXITED ? info.si_status : 128 + info.si_status;
}

std::optional<int> ProcessHandle::waitForExit(int timeoutMs)
{
    if (m_fd < 0)
        return -1;
    // A pidfd becomes readable when the process ends. poll does not collect the child, so the
    // status still has to come from reapIfExited.
    pollfd waiter{m_fd, POLLIN, 0};
    int result;
    do {
        result = ::poll(&waiter, 1, timeoutMs);
    } while (result < 0 && errno == EINTR);
    if (result <= 0)
        return std::nullopt;
    return reapIfExited();
}

} // namespace platform

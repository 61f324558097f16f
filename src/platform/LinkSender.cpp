/*
 * Finds the link channel's socket, sends messages to it, and starts and watches a detached
 * program, using standard C++ and system calls without Qt. socketPath() works out where an
 * instance of this user and home would listen; send() connects there, writes one encoded message
 * and waits for a one-byte answer. A program spawned with startDetached() can be followed by
 * waitForHandOver() until it exits, the socket accepts or time runs out. Deadlines are absolute
 * values of now(), so the waits within one call share a single budget. Failures come back as a
 * result plus a text in problem, which may be null.
 */
#include "platform/LinkSender.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <ctime>
#include <poll.h>
#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::linksender {

namespace {

constexpr std::int64_t kMaxAnswerMarginMs = 1000;
constexpr char kAck = '\x01';

void setProblem(std::string* problem, const std::string& text)
{
    if (problem)
        *problem = text;
}

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// A folder only this user can enter: ours, a real folder (not a link), no access for others.
bool isPrivateFolder(const std::string& path)
{
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0)
        return false;
    // The mask 077 covers the group and other bits: mode 0700 gives 0 and passes, 0750 gives 050
    // and fails.
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

// The temporary folder as the rest of the program sees it: $TMPDIR without
// trailing slashes, else /tmp.
std::string temporaryFolder()
{
    std::string folder = environment("TMPDIR");
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder.empty() ? std::string("/tmp") : folder;
}

// `path` as a folder only this user can enter: made (0700) when missing; an
// existing folder of ours that others could enter is closed (0700). Empty
// when the name is taken by anything else: another user's folder, a link, a
// file. Such a folder is never used, nor changed.
std::string ownPrivateFolder(const std::string& path)
{
    if (path.empty() || path.front() != '/')
        return std::string();
    ::mkdir(path.c_str(), 0700); // an existing one is checked below
    // Owner and mode are read and changed through this one descriptor, so they concern the same
    // folder even if the name is replaced meanwhile; O_NOFOLLOW makes the open fail on a link.
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::string();
    struct stat info {};
    bool ours = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid();
    if (ours && (info.st_mode & 077) != 0)
        ours = ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return ours && isPrivateFolder(path) ? path : std::string();
}

std::string homeFolder()
{
    const std::string home = environment("HOME");
    if (!home.empty())
        return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir)
        return entry->pw_dir;
    return "/";
}

// The user's cache folder ($XDG_CACHE_HOME when absolute, else ~/.cache),
// made when missing.
std::string cacheFolder()
{
    std::string folder = environment("XDG_CACHE_HOME");
    if (folder.empty() || folder.front() != '/') {
        const std::string home = homeFolder();
        folder = (home == "/" ? std::string() : home) + "/.cache";
    }
    ::mkdir(folder.c_str(), 0700);
    return folder;
}

// FNV-1a, 64 bits, in hex: the name only needs to differ between homes.
std::string homeHash(const std::string& home)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char byte : home) {
        hash ^= byte;
        hash *= 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// Appends the highest byte first: value 258 in 4 bytes goes through shifts 24, 16, 8 and 0 and
// gives 00 00 01 02.
void appendBigEndian(std::string& out, std::uint64_t value, int bytes)
{
    for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8)
        out.push_back(char((value >> shift) & 0xff));
}

// The socket is non-blocking, so send may take part of the data or none. done marks how far it
// got, and a full buffer is waited out with poll until the deadline. MSG_NOSIGNAL turns a closed
// peer into an error return, where SIGPIPE would by default end the process.
bool writeAll(int fd, const std::string& data, std::int64_t deadline)
{
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += std::size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const std::int64_t left = deadline - now();
            pollfd waiter{fd, POLLOUT, 0};
            if (left <= 0 || ::poll(&waiter, 1, int(left)) <= 0)
                return false;
            continue;
        }
        return false;
    }
    return true;
}

} // namespace

// Both ends must arrive at the same path, so running them with different environments can separate
// them. For uid 1000 with XDG_RUNTIME_DIR and TMPDIR unset, and the temporary folder usable, the
// result is /tmp/corvelle-1000/corvelle- followed by 16 hex digits and .sock.
std::string socketPath(std::string* problem)
{
    std::string folder = environment("XDG_RUNTIME_DIR");
    if (folder.empty() || folder.front() != '/' || !isPrivateFolder(folder)) {
        // Without a private runtime folder: our own folder in the temporary
        // folder; when that name is taken (another user's folder, a link, a
        // file), one in the user's cache folder, which no one else can have
        // made first. Both ends of the channel walk the same order.
        folder = ownPrivateFolder(temporaryFolder() + "/corvelle-" + std::to_string(::getuid()));
        if (folder.empty())
            folder = ownPrivateFolder(cacheFolder() + "/corvelle-runtime");
        if (folder.empty()) {
            setProblem(problem, "aucun dossier privé pour le canal des liens");
            return std::string();
        }
    }
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder + "/corvelle-" + homeHash(homeFolder()) + ".sock";
}

// CLOCK_MONOTONIC is shared by the processes of one system and does not jump when the date is set,
// which lets a deadline be sent to another process. 12 s and 345678901 ns give 12345.
std::int64_t now()
{
    timespec time {};
    ::clock_gettime(CLOCK_MONOTONIC, &time);
    return std::int64_t(time.tv_sec) * 1000 + time.tv_nsec / 1000000;
}

// Must match LinkChannel::decode() byte for byte. One argument "abc" gives 4 + 8 + 4 bytes of
// header, then 4 of length and 3 of text, 23 in all.
std::string encode(const std::vector<std::string>& arguments, std::int64_t takeBy)
{
    std::string out = "CVL2";
    appendBigEndian(out, std::uint64_t(takeBy), 8);
    appendBigEndian(out, arguments.size(), 4);
    for (const std::string& argument : arguments) {
        appendBigEndian(out, argument.size(), 4);
        out += argument;
    }
    return out;
}

bool send(const std::string& path, const std::vector<std::string>& arguments, int timeoutMs, std::string* problem)
{
    const std::int64_t deadline = now() + std::max(1, timeoutMs);
    // The receiver must take the message a little before the sender gives up, so that its answer
    // has time to come back. The margin is a quarter of the timeout, up to 1000 ms: 2000 gives 500
    // and a takeBy 1500 ms from now; 5000 would give 1250, cut to 1000, so 4000 ms from now.
    const std::int64_t takeBy = deadline - std::clamp<std::int64_t>(timeoutMs / 4, 0, kMaxAnswerMarginMs);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // The path needs room for its closing zero in the fixed sun_path array; a longer one is
    // refused, as a cut path would name another socket.
    if (path.empty() || path.size() >= sizeof address.sun_path) {
        setProblem(problem, "chemin du canal des liens impossible : " + path);
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        setProblem(problem, std::strerror(errno));
        return false;
    }
    const auto fail = [&](const std::string& text) {
        setProblem(problem, text);
        ::close(fd);
        return false;
    };
    int connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    if (connected != 0 && errno == EAGAIN) {
        // The instance's queue of connections is full: wait for room.
        const std::int64_t left = deadline - now();
        pollfd waiter{fd, POLLOUT, 0};
        int error = 0;
        socklen_t length = sizeof error;
        if (left > 0 && ::poll(&waiter, 1, int(left)) > 0 && ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0
            && error == 0)
            connected = 0;
    }
    if (connected != 0)
        return fail(std::string("pas d'instance à l'écoute : ") + std::strerror(errno));
    if (!writeAll(fd, encode(arguments, takeBy), deadline))
        return fail("envoi interrompu sur le canal des liens");
    // An instance that refuses the message closes the connection at once.
    for (;;) {
        const std::int64_t left = deadline - now();
        pollfd waiter{fd, POLLIN, 0};
        const int ready = left > 0 ? ::poll(&waiter, 1, int(left)) : 0;
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return fail("liens non pris par l'instance en cours");
        char answer = 0;
        const ssize_t n = ::recv(fd, &answer, 1, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        // 0 means the peer closed without answering, as it does for a refused message; like an
        // error, it counts as not taken.
        if (n != 1)
            return fail("liens non pris par l'instance en cours");
        ::close(fd);
        if (answer != kAck) {
            setProblem(problem, "accusé de réception inattendu");
            return false;
        }
        return true;
    }
}

// Looks beside the running executable, whatever the current folder or PATH: from /opt/app/bin/x
// the result is /opt/app/bin/ plus name. If the link cannot be read, the bare name comes back.
std::string siblingProgram(const char* name)
{
    char self[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0)
        return name;
    std::string path(self, std::size_t(n));
    const std::size_t slash = path.rfind('/');
    return path.substr(0, slash == std::string::npos ? 0 : slash + 1) + name;
}

namespace {

// Something accepts connections at `path`: an instance listens there.
bool accepts(const std::string& path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd); // an empty connection: the instance drops it
    return connected;
}

// True for a pipe, for example: a detached program that kept it open would stop its reader from
// seeing the end of the output. A terminal or a regular file has no such reader and is left in
// place.
bool keepsItsReaderWaiting(int fd)
{
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return false;
    return !::isatty(fd) && !S_ISREG(info.st_mode);
}

} // namespace

int startDetached(const std::string& program, const std::vector<std::string>& arguments, std::string* problem)
{
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t files;
    // The new session requested through these attributes detaches the program from the caller's
    // terminal, so closing that terminal does not hang it up.
    posix_spawnattr_t attributes;
    ::posix_spawn_file_actions_init(&files);
    ::posix_spawnattr_init(&attributes);
    ::posix_spawn_file_actions_addopen(&files, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (keepsItsReaderWaiting(STDERR_FILENO))
        ::posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
    pid_t pid = -1;
    const int failure = ::posix_spawn(&pid, program.c_str(), &files, &attributes, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&files);
    ::posix_spawnattr_destroy(&attributes);
    // posix_spawn returns the error number itself, so strerror gets failure and not errno.
    if (failure != 0) {
        setProblem(problem, program + " : " + std::strerror(failure));
        return -1;
    }
    return pid;
}

// pid must be a child of this process that nothing else has waited for, or waitpid fails and the
// result is failed. While the child runs, WNOHANG yields 0 and the socket is probed instead, about
// every 50 ms.
HandOver waitForHandOver(const std::string& socketPath, int pid, int timeoutMs, std::string* problem)
{
    const std::int64_t deadline = now() + std::max(1, timeoutMs);
    for (;;) {
        int status = 0;
        const pid_t ended = ::waitpid(pid, &status, WNOHANG);
        if (ended == pid) {
            // Exit code 0 counts as taken, because a started program that passes its links to
            // another instance can end without ever listening itself.
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
                return HandOver::taken;
            setProblem(problem, WIFEXITED(status)
                                    ? "Corvelle s'est arrêté (code " + std::to_string(WEXITSTATUS(status))
                                          + ") avant de prendre les liens"
                                    : "Corvelle s'est arrêté (signal " + std::to_string(WTERMSIG(status))
                                          + ") avant de prendre les liens");
            return HandOver::failed;
        }
        if (ended < 0 && errno != EINTR) {
            setProblem(problem, std::string("Corvelle introuvable après son démarrage : ") + std::strerror(errno));
            return HandOver::failed;
        }
        if (accepts(socketPath))
            return HandOver::taken;
        if (now() >= deadline) {
            setProblem(problem, "Corvelle ne s'est pas mis à l'écoute à temps ; il continue de démarrer et "
                                "ouvrira les liens s'il y parvient");
            return HandOver::failed;
        }
        ::usleep(50 * 1000);
    }
}

} // namespace platform::linksender

/*
 * Runs a tool to completion and collects its output. runTool opens two pipes, spawns the child on
 * their write ends, drains the read ends until both close, and then reaps the child for its
 * status. Draining comes before waitpid because a child blocked on a full pipe would never exit.
 */
#include "platform/CStringArray.h"
#include "platform/ToolProcess.h"

#include <QFile>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace platform {

namespace {

// One pipe whose ends are closed separately. A closed end is set to -1, so closing it again does
// nothing; there is no destructor, so each way out has to close what is open.
struct Pipe {
    int read = -1;
    int write = -1;
    bool open() {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return false;
        read = fds[0];
        write = fds[1];
        return true;
    }
    void closeRead() { if (read >= 0) ::close(read); read = -1; }
    void closeWrite() { if (write >= 0) ::close(write); write = -1; }
};

// Reads both streams to their end together, so that a child filling one pipe
// never blocks while we wait on the other.
void drain(Pipe& out, Pipe& err, QByteArray& outData, QByteArray& errData)
{
    char buffer[1 << 14];
    while (out.read >= 0 || err.read >= 0) {
        // poll skips negative descriptors, so a stream that has ended stays in the array without
        // waking the loop.
        pollfd fds[2] = {{out.read, POLLIN, 0}, {err.read, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0)
                continue;
            Pipe& pipe = i == 0 ? out : err;
            // A hang-up also lands here: read returns whatever is left and then 0, which closes
            // this end.
            const ssize_t got = ::read(pipe.read, buffer, sizeof buffer);
            if (got > 0)
                (i == 0 ? outData : errData).append(buffer, got);
            else if (got == 0 || errno != EINTR)
                pipe.closeRead();
        }
    }
    out.closeRead();
    err.closeRead();
}

} // namespace

ToolRun runTool(const QString& program, const QStringList& arguments)
{
    ToolRun run;
    Pipe out, err;
    if (!out.open())
        return run;
    if (!err.open()) {
        out.closeRead();
        out.closeWrite();
        return run;
    }

    QList<QByteArray> storage{QFile::encodeName(program)};
    for (const QString& argument : arguments)
        storage.push_back(argument.toUtf8());
    CStringArray argv(std::move(storage));

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The pipes are close-on-exec, but the copies made by dup2 are not, so the tool keeps just
    // descriptors 1 and 2.
    posix_spawn_file_actions_adddup2(&actions, out.write, 1);
    posix_spawn_file_actions_adddup2(&actions, err.write, 2);

    // The child starts with default signal handling and nothing blocked,
    // whatever the calling thread had set up.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, argv.first().constData(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // Our write ends must be closed before draining, or the pipes would never report their end.
    out.closeWrite();
    err.closeWrite();
    if (spawned != 0) {
        out.closeRead();
        err.closeRead();
        return run;
    }
    run.started = true;
    drain(out, err, run.standardOutput, run.standardError);

    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return run;
    }
    if (WIFEXITED(status))
        run.exitStatus = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        run.exitStatus = 128 + WTERMSIG(status);
    return run;
}

} // namespace platform

// A stand-in for a browser engine in tests. It appends its arguments (one per
// line, then a line "--") to $FAKE_ENGINE_LOG when set, and, like a browser,
// holds an fcntl write lock on <profile>/.parentlock while it runs. It runs
// until SIGTERM, or exits at once with -CreateProfile or FAKE_ENGINE_EXIT=1.
// With -CreateProfile NAME and $FAKE_ENGINE_PROFILES_INI it appends a profile
// section for NAME to that file, as a browser does; names containing a space
// make it keep running instead, as a real one does.
// Started for a profile whose .parentlock another process holds, it does what
// a browser does with a second command line: it passes it to that instance
// (here: appends "handed-over-to=<pid>" to the log, and "session=<its session
// id>" to $FAKE_ENGINE_SESSIONS when set) and exits 0.
// With FAKE_ENGINE_HELPER=1 it forks one helper process of the same program
// (as a browser starts content processes), which ends with it.
// With FAKE_ENGINE_LOCK_AFTER_MS=N it waits N ms before locking its profile,
// as a browser does while it starts.
// With FAKE_ENGINE_RETITLE=1 it rewrites its command line as one text with the
// arguments joined by spaces, as Chromium does.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/prctl.h>
#include <unistd.h>

static volatile sig_atomic_t stop = 0;
static void onTerm(int) { stop = 1; }

int main(int argc, char** argv)
{
    if (const char* log = std::getenv("FAKE_ENGINE_LOG")) {
        if (FILE* f = std::fopen(log, "a")) {
            std::fprintf(f, "pid=%d\n", int(getpid()));
            for (int i = 1; i < argc; ++i)
                std::fprintf(f, "%s\n", argv[i]);
            std::fputs("--\n", f);
            std::fclose(f);
        }
    }
    std::string profile;
    bool create = false;
    std::string createName;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--profile") == 0 && i + 1 < argc)
            profile = argv[++i];
        else if (std::strncmp(argv[i], "--user-data-dir=", 16) == 0)
            profile = argv[i] + 16;
        else if (std::strcmp(argv[i], "-CreateProfile") == 0) {
            create = true;
            if (i + 1 < argc)
                createName = argv[++i];
        }
    }
    const char* ini = std::getenv("FAKE_ENGINE_PROFILES_INI");
    if (create && createName.find(' ') != std::string::npos)
        create = false; // keeps running like a browser window
    else if (create && ini) {
        if (FILE* f = std::fopen(ini, "a")) {
            std::fprintf(f, "\n[Profile%d]\nName=%s\nIsRelative=1\nPath=Profiles/fake.%s\n", int(getpid() % 100000),
                         createName.c_str(), createName.c_str());
            std::fclose(f);
        }
    }
    if (create || (std::getenv("FAKE_ENGINE_EXIT") && std::strcmp(std::getenv("FAKE_ENGINE_EXIT"), "1") == 0))
        return 0;

    int fd = -1;
    if (const char* wait = std::getenv("FAKE_ENGINE_LOCK_AFTER_MS"); wait && !profile.empty())
        usleep(useconds_t(std::atoi(wait)) * 1000);
    if (!profile.empty()) {
        fd = open((profile + "/.parentlock").c_str(), O_RDWR | O_CREAT, 0644);
        if (fd >= 0) {
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            if (fcntl(fd, F_SETLK, &lock) != 0) {
                struct flock holder {};
                holder.l_type = F_WRLCK;
                holder.l_whence = SEEK_SET;
                fcntl(fd, F_GETLK, &holder);
                if (const char* log = std::getenv("FAKE_ENGINE_LOG")) {
                    if (FILE* f = std::fopen(log, "a")) {
                        std::fprintf(f, "handed-over-to=%d\n", int(holder.l_pid));
                        std::fclose(f);
                    }
                }
                if (const char* sessions = std::getenv("FAKE_ENGINE_SESSIONS")) {
                    if (FILE* f = std::fopen(sessions, "a")) {
                        std::fprintf(f, "session=%d\n", int(getsid(0)));
                        std::fclose(f);
                    }
                }
                return 0;
            }
        }
    }
    std::signal(SIGTERM, onTerm);
    std::signal(SIGINT, onTerm);
    if (std::getenv("FAKE_ENGINE_RETITLE") && std::strcmp(std::getenv("FAKE_ENGINE_RETITLE"), "1") == 0) {
        // The arguments lie end to end in memory: write the joined text over them.
        std::string joined;
        for (int i = 0; i < argc; ++i)
            joined += (i ? " " : "") + std::string(argv[i]);
        char* area = argv[0];
        const size_t size = size_t(argv[argc - 1] + std::strlen(argv[argc - 1]) - area);
        std::memset(area, 0, size + 1);
        std::memcpy(area, joined.c_str(), std::min(size, joined.size()));
    }
    pid_t helper = -1;
    if (std::getenv("FAKE_ENGINE_HELPER") && std::strcmp(std::getenv("FAKE_ENGINE_HELPER"), "1") == 0) {
        helper = fork();
        if (helper == 0) {
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (fd >= 0)
                close(fd);
            while (!stop)
                pause();
            _exit(0);
        }
    }
    while (!stop)
        pause();
    if (helper > 0)
        kill(helper, SIGTERM);
    if (fd >= 0)
        close(fd);
    return 0;
}

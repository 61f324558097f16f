// A stand-in for a browser engine in tests. It appends its arguments (one per
// line, then a line "--") to $FAKE_ENGINE_LOG when set, and, like a browser,
// holds an fcntl write lock on <profile>/.parentlock while it runs. It runs
// until SIGTERM, or exits at once with -CreateProfile or FAKE_ENGINE_EXIT=1.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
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
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--profile") == 0 && i + 1 < argc)
            profile = argv[++i];
        else if (std::strncmp(argv[i], "--user-data-dir=", 16) == 0)
            profile = argv[i] + 16;
        else if (std::strcmp(argv[i], "-CreateProfile") == 0)
            create = true;
    }
    if (create || (std::getenv("FAKE_ENGINE_EXIT") && std::strcmp(std::getenv("FAKE_ENGINE_EXIT"), "1") == 0))
        return 0;

    int fd = -1;
    if (!profile.empty()) {
        fd = open((profile + "/.parentlock").c_str(), O_RDWR | O_CREAT, 0644);
        if (fd >= 0) {
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            fcntl(fd, F_SETLK, &lock);
        }
    }
    std::signal(SIGTERM, onTerm);
    std::signal(SIGINT, onTerm);
    while (!stop)
        pause();
    if (fd >= 0)
        close(fd);
    return 0;
}

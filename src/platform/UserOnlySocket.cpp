/*
 * Prepares a listening socket in a private staging folder and shows it at its final path as the
 * last step. The order matters: mkdtemp() makes a folder only the owner can enter, chmod() needs
 * the bound file, and listen() comes before rename(), so a client that finds the path can connect
 * at once. Failures return -1 through one helper.
 */
#include "platform/UserOnlySocket.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kBacklog = 50;

bool fillAddress(const std::string& path, sockaddr_un* address)
{
    *address = sockaddr_un{};
    address->sun_family = AF_UNIX;
    // The array must also hold the closing zero: with 108 bytes, as on Linux, 107 characters is
    // the longest path.
    if (path.empty() || path.size() >= sizeof address->sun_path)
        return false;
    std::memcpy(address->sun_path, path.c_str(), path.size() + 1);
    return true;
}

} // namespace

int listenUserOnly(const std::string& path, std::string* problem)
{
    const auto fail = [problem](const std::string& text) {
        if (problem)
            *problem = text;
        return -1;
    };
    sockaddr_un finalAddress;
    // This address is never bound; filling it checks that clients can fit the path into theirs.
    if (!fillAddress(path, &finalAddress))
        return fail("chemin de socket impossible : " + path);

    // rename() cannot cross file systems, so staging lies beside the target: "/run/a/sock" gives
    // "/run/a/.cvl-XXXXXX", a bare "sock" gives "./.cvl-XXXXXX".
    const std::size_t slash = path.rfind('/');
    std::string folder = (slash == std::string::npos ? std::string(".") : path.substr(0, slash)) + "/.cvl-XXXXXX";
    if (!::mkdtemp(folder.data()))
        return fail("dossier temporaire impossible à côté de " + path + " : " + std::strerror(errno));
    const std::string staging = folder + "/s";
    const auto cleanUp = [&] {
        ::unlink(staging.c_str());
        ::rmdir(folder.c_str());
    };
    sockaddr_un address;
    if (!fillAddress(staging, &address)) {
        cleanUp();
        return fail("chemin de socket impossible : " + staging);
    }

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        cleanUp();
        return fail(std::string("socket : ") + std::strerror(errno));
    }
    std::string step;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        step = "bind";
    else if (::chmod(staging.c_str(), S_IRWXU) != 0)
        step = "chmod";
    else if (::listen(fd, kBacklog) != 0)
        step = "listen";
    else if (::rename(staging.c_str(), path.c_str()) != 0)
        step = "rename";
    if (!step.empty()) {
        // Saved first, because close(), unlink() and rmdir() may overwrite errno.
        const int error = errno;
        ::close(fd);
        cleanUp();
        return fail(step + " " + path + " : " + std::strerror(error));
    }
    ::rmdir(folder.c_str());
    return fd;
}

} // namespace platform

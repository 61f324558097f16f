/*
 * Carries SIGTERM and SIGINT from signal context to the event loop through a pipe, where a socket
 * notifier calls the stored handler.
 */
#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

// The signal handler only writes a byte here; the event loop reads it.
int g_wakeFds[2] = {-1, -1};

void onSignal(int number)
{
    // write may change errno, which the interrupted code could be about to read.
    const int saved = errno;
    const char byte = char(number);
    [[maybe_unused]] const ssize_t written = ::write(g_wakeFds[1], &byte, 1);
    errno = saved;
}

std::function<void()>& installedHandler()
{
    static std::function<void()> handler;
    return handler;
}

} // namespace

void onTerminationRequest(std::function<void()> handler)
{
    installedHandler() = std::move(handler);
    // The pipe, notifier and signal actions are set up once; a later call just swaps the handler.
    if (g_wakeFds[0] >= 0 || !QCoreApplication::instance())
        return;
    // Non-blocking at both ends: a full pipe cannot stall the signal handler, and the read loop
    // below stops when the pipe is empty.
    if (::pipe2(g_wakeFds, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_wakeFds[0] = g_wakeFds[1] = -1;
        return;
    }
    auto* notifier = new QSocketNotifier(g_wakeFds[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char bytes[16];
        // Emptying the pipe turns several pending signals into one call.
        while (::read(g_wakeFds[0], bytes, sizeof bytes) > 0) {
        }
        if (const auto& handler = installedHandler())
            handler();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

} // namespace platform

/*
 * Runs one poll() loop on a private thread that gathers bytes from several peers and asks the
 * judge for a verdict after a read. listen() creates the wake descriptor and the socket before it
 * starts the thread; serve() then owns the connections, accepts peers and calls readFrom() on
 * those with something to read. stop() reaches the loop through the eventfd alone and joins it
 * before closing what it uses, which is why the descriptors need no lock.
 */
#include "platform/MessageListener.h"
#include "platform/LinkSender.h"
#include "platform/Log.h"
#include "platform/UserOnlySocket.h"

#include <QString>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstring>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// How long the listening socket is left alone when the process is out of
// descriptors or memory, instead of waking at once for the same failure.
constexpr std::int64_t kAcceptPauseMs = 100;

std::int64_t clockNow()
{
    return linksender::now();
}

} // namespace

// Closing fd is left to serve(): dropping an entry does not close it. letGoAt is a moment on
// clockNow()'s clock, set once at accept, so a peer that trickles bytes gains no extra time.
struct MessageListener::Connection {
    int fd = -1;
    std::string received;
    std::int64_t letGoAt = 0;
};

MessageListener::MessageListener(Judge judge, Options options)
    : m_judge(std::move(judge))
    , m_options(std::move(options))
{
}

// The thread must be joined before m_thread is destroyed, since destroying a joinable std::thread
// ends the program.
MessageListener::~MessageListener()
{
    stop();
}

bool MessageListener::listen(const std::string& path, std::string* problem)
{
    if (m_thread.joinable())
        return true;
    m_wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_wake < 0) {
        if (problem)
            *problem = std::string("eventfd : ") + std::strerror(errno);
        return false;
    }
    m_socket = listenUserOnly(path, problem);
    if (m_socket < 0) {
        ::close(m_wake);
        m_wake = -1;
        return false;
    }
    m_path = path;
    m_listening = true;
    m_thread = std::thread([this] { serve(); });
    return true;
}

void MessageListener::stop()
{
    if (!m_thread.joinable())
        return;
    const std::uint64_t one = 1;
    // The count stays in the eventfd until read, so the wake-up is seen even if the thread is not
    // in poll() yet. Without the retry, an interrupted write could leave join() waiting.
    while (::write(m_wake, &one, sizeof one) < 0 && errno == EINTR) {
    }
    // Joined before the closes below, so the loop never polls a closed descriptor or a reused
    // number.
    m_thread.join();
    m_listening = false;
    ::close(m_socket);
    ::close(m_wake);
    m_socket = m_wake = -1;
    ::unlink(m_path.c_str());
}

void MessageListener::serve()
{
    // Linux refuses a thread name longer than 15 bytes plus its terminator, hence the cut.
    if (!m_options.threadName.empty())
        ::pthread_setname_np(::pthread_self(), m_options.threadName.substr(0, 15).c_str());
    std::vector<Connection> connections;
    std::vector<pollfd> fds;
    std::int64_t acceptPausedUntil = 0;
    for (;;) {
        const std::int64_t before = clockNow();
        const bool accepting = connections.size() < m_options.maxConnections && before >= acceptPausedUntil;
        fds.clear();
        fds.push_back({m_wake, POLLIN, 0});
        // poll() skips a negative descriptor: peers then wait in the socket's queue.
        fds.push_back({accepting ? m_socket : -1, POLLIN, 0});
        std::int64_t wakeAt = before < acceptPausedUntil ? acceptPausedUntil : INT64_MAX;
        for (const Connection& connection : connections) {
            fds.push_back({connection.fd, POLLIN, 0});
            wakeAt = std::min(wakeAt, connection.letGoAt);
        }
        // With wakeAt 10250 and before 10000 the wait is 250 ms; a deadline already past gives 0,
        // and no deadline gives -1, which waits without limit.
        const int timeout = wakeAt == INT64_MAX ? -1 : int(std::clamp<std::int64_t>(wakeAt - before, 0, INT_MAX));
        if (::poll(fds.data(), fds.size(), timeout) < 0 && errno != EINTR) {
            log(QStringLiteral("Canal des liens : poll : %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
            ::usleep(kAcceptPauseMs * 1000);
            continue;
        }
        if (fds[0].revents != 0)
            break;

        const std::int64_t after = clockNow();
        // Closes finished connections and packs the rest in order. Connection i matches fds[i + 2]
        // because new peers are added only after this loop. If the second of three closes, the
        // third moves to slot 1 and kept ends at 2.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < connections.size(); ++i) {
            Connection& connection = connections[i];
            bool open = fds[i + 2].revents == 0 || readFrom(connection);
            // A peer that connects and never finishes its message is let go.
            if (open && after >= connection.letGoAt)
                open = false;
            if (!open) {
                ::close(connection.fd);
                continue;
            }
            if (kept != i)
                connections[kept] = std::move(connection);
            ++kept;
        }
        connections.resize(kept);

        if (fds[1].revents == 0)
            continue;
        while (connections.size() < m_options.maxConnections) {
            const int fd = ::accept4(m_socket, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (fd >= 0) {
                connections.push_back({fd, {}, clockNow() + m_options.idleTimeoutMs});
                continue;
            }
            if (errno == EINTR || errno == ECONNABORTED)
                continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) {
                log(QStringLiteral("Canal des liens : accept : %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
                // The pause only takes the listening socket out of poll(); open connections are
                // still served, and wakeAt brings the loop back when it ends.
                acceptPausedUntil = clockNow() + kAcceptPauseMs;
            }
            break;
        }
    }
    for (const Connection& connection : connections)
        ::close(connection.fd);
}

// Reads what the peer has sent so far and acts on the judge's verdict. False
// when the connection is done with.
bool MessageListener::readFrom(Connection& connection)
{
    // Remembered rather than returned at once, so that a message whose sender closed right after
    // writing is still judged.
    bool peerGone = false;
    char chunk[16384];
    for (;;) {
        const ssize_t n = ::recv(connection.fd, chunk, sizeof chunk, 0);
        if (n > 0) {
            // Checked before appending, so received never exceeds the bound; a message of exactly
            // maxMessageBytes still passes.
            if (connection.received.size() + std::size_t(n) > m_options.maxMessageBytes) {
                log(QStringLiteral("Message trop long sur le canal des liens, ignoré"));
                return false;
            }
            connection.received.append(chunk, std::size_t(n));
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        peerGone = true; // end of stream, or the connection failed
        break;
    }
    if (connection.received.empty())
        return !peerGone;
    // The judge gets everything gathered so far, not just the newest chunk.
    switch (m_judge(connection.received)) {
    case Verdict::incomplete:
        return !peerGone;
    case Verdict::refuse:
        return false;
    case Verdict::take:
        // The peer waits for this and nothing else; its socket buffer is empty.
        ::send(connection.fd, m_options.acknowledgement.data(), m_options.acknowledgement.size(),
               MSG_NOSIGNAL | MSG_DONTWAIT);
        return false;
    }
    return false;
}

} // namespace platform

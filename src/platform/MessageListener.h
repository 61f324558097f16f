#pragma once
#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <thread>

namespace platform {

// Serves a user-only local socket (see listenUserOnly) on a thread of its
// own, so that peers get their answer whatever the rest of the program is
// doing. Each connection carries one message. Its bytes are gathered without
// blocking the thread, many peers at once; after each read the judge, called
// on the listener's thread, says whether the message is still incomplete, is
// refused, or is taken. A taken message is answered with the acknowledgement
// and its connection closed; a refused one, one larger than the bound, and
// one not finished within the idle time have their connection closed without
// an answer.
class MessageListener {
public:
    enum class Verdict { incomplete, refuse, take };
    using Judge = std::function<Verdict(const std::string& received)>;

    struct Options {
        std::string acknowledgement;
        std::size_t maxMessageBytes = 1 << 20;
        int idleTimeoutMs = 10000;
        // Further peers wait in the socket's queue until one of these is done.
        std::size_t maxConnections = 64;
        // Shown by the system's process tools (15 bytes at most).
        std::string threadName;
    };

    MessageListener(Judge judge, Options options);
    ~MessageListener();
    MessageListener(const MessageListener&) = delete;
    MessageListener& operator=(const MessageListener&) = delete;

    // Opens the socket at `path` (replacing a file there) and starts serving.
    // False, with `problem` set, when the socket cannot be had.
    bool listen(const std::string& path, std::string* problem);
    bool isListening() const { return m_listening; }
    // Ends the thread at once, closing open connections unanswered, and
    // removes the socket file. Listening again afterwards is allowed.
    void stop();

private:
    struct Connection;
    void serve();
    bool readFrom(Connection& connection);

    Judge m_judge;
    Options m_options;
    std::string m_path;
    int m_socket = -1;
    int m_wake = -1;
    std::thread m_thread;
    std::atomic_bool m_listening{false};
};

} // namespace platform

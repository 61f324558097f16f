#pragma once
#include "platform/Error.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QLockFile;

namespace platform {

class MessageListener;

// One link event from outside: the text given as its direct object (one
// command-line argument of `corvelle URL…`). It may be anything.
struct GetURLEvent {
    std::optional<QString> directObject;
};

// Makes the program a single instance per user and home folder, and carries
// links from later starts to it. The first process takes a lock beside a
// user-only local socket and listens; a later `corvelle URL…` finds the lock
// held, hands its arguments over the socket and exits. An empty argument list
// is a reopen request (the program was started again without links).
//
// Events wait in the channel until a handler is registered, so links that
// arrive during start-up (including the first process's own) are handled
// once the program has set itself up.
//
// The socket is served on a thread of its own, so a sender gets its answer
// at once whatever the main thread is doing; the events are handled on the
// main thread. A link is taken exactly once or not at all: each message says
// by when it must be taken, a message read later is refused (the connection
// closes without an acknowledgement), and a sender reports failure only when
// no acknowledgement came, so a later retry never doubles a link.
class LinkChannel : public QObject {
    Q_OBJECT
public:
    enum class Start { primary, handedOff, failed };

    // The channel at defaultSocketPath().
    explicit LinkChannel(QObject* parent = nullptr);
    explicit LinkChannel(const QString& socketPath, QObject* parent = nullptr);
    ~LinkChannel() override;

    // $XDG_RUNTIME_DIR/corvelle-<home hash>.sock, or the same name in a
    // user-only folder of the temporary folder or of the user's cache folder
    // (see linksender::socketPath); empty (and the error set) when no
    // private folder can be had.
    static QString defaultSocketPath(Error* error = nullptr);
    QString socketPath() const { return m_path; }
    QString lockPath() const { return m_path + QStringLiteral(".lock"); }

    // Becomes the running instance, queueing `arguments` as its own events, or
    // hands them to the instance that holds the lock. `failed` when neither
    // works within the timeout (an instance holds the lock but does not answer).
    // start() is claim() then listen().
    Start start(const QStringList& arguments, int timeoutMs = 5000, Error* error = nullptr);
    // The first half, which needs no application object: a later start hands
    // its links over and ends before it pays for setting up a user interface.
    Start claim(const QStringList& arguments, int timeoutMs = 5000, Error* error = nullptr);
    // The second half, once the application object exists: opens the socket.
    bool listen(Error* error = nullptr);
    bool isListening() const;

    // Queues the arguments as if they had come over the socket.
    void post(const QStringList& arguments);

    // Registering replaces the previous handler; waiting events are delivered
    // on a later pass of the event loop.
    void setGetURLHandler(std::function<void(const GetURLEvent&)> handler);
    void setReopenHandler(std::function<void()> handler);

    // Sends the arguments to the instance listening at the path and waits for
    // its acknowledgement. True exactly when the instance took them. Works
    // without an event loop.
    static bool send(const QString& socketPath, const QStringList& arguments, int timeoutMs, Error* error = nullptr);

    // Message framing, shared by both ends: "CVL2", the moment by which the
    // message must be taken (milliseconds of the system's monotonic clock,
    // big-endian 64 bits), a big-endian count, then each argument as
    // big-endian length and UTF-8 bytes.
    static QByteArray encode(const QStringList& arguments, qint64 takeBy);
    enum class Decode { complete, incomplete, invalid };
    static Decode decode(const QByteArray& data, QStringList* arguments, qint64* takeBy = nullptr);
    // Now on the clock the deadlines use; the same in every process.
    static qint64 now();

private:
    void scheduleDelivery();
    void deliver();
    void stopListening();

    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<MessageListener> m_listener;
    QList<QStringList> m_waiting;
    std::function<void(const GetURLEvent&)> m_getURLHandler;
    std::function<void()> m_reopenHandler;
    bool m_deliveryScheduled = false;
};

} // namespace platform

#include "platform/LinkChannel.h"
#include "platform/LinkSender.h"
#include "platform/Log.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <atomic>

namespace platform {

namespace {

constexpr char kMagic[] = "CVL2";
constexpr qsizetype kMagicSize = 4;
constexpr qsizetype kMaxMessage = 1 << 20;
constexpr quint32 kMaxArguments = 1024;
constexpr char kAck = '\x01';
constexpr int kIdleConnectionMs = 10000;

bool readUInt32(const QByteArray& data, qsizetype& offset, quint32* value)
{
    if (data.size() - offset < qsizetype(sizeof(quint32)))
        return false;
    *value = qFromBigEndian<quint32>(data.constData() + offset);
    offset += sizeof(quint32);
    return true;
}

bool readInt64(const QByteArray& data, qsizetype& offset, qint64* value)
{
    if (data.size() - offset < qsizetype(sizeof(qint64)))
        return false;
    *value = qFromBigEndian<qint64>(data.constData() + offset);
    offset += sizeof(qint64);
    return true;
}

} // namespace

// Serves the socket on the channel's own thread: reads messages, answers
// them, and passes the ones it took to the channel on the main thread.
class LinkChannel::Listener : public QObject {
public:
    Listener(const QString& path, LinkChannel* channel)
        : m_path(path)
        , m_channel(channel)
    {
    }

    bool listen(QString* problem)
    {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        if (!m_server->listen(m_path)) {
            *problem = m_server->errorString();
            delete m_server;
            m_server = nullptr;
            return false;
        }
        connect(m_server, &QLocalServer::newConnection, this, &Listener::acceptConnections);
        m_listening = true;
        return true;
    }

    ~Listener() override
    {
        m_listening = false;
        if (m_server)
            m_server->close(); // removes the socket file
    }

    bool listening() const { return m_listening; }

private:
    void acceptConnections()
    {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            m_buffers.insert(socket, QByteArray());
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
            connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
                m_buffers.remove(socket);
                socket->deleteLater();
            });
            // A peer that connects and never finishes its message is let go.
            QTimer::singleShot(kIdleConnectionMs, socket, [socket] { socket->abort(); });
            if (socket->bytesAvailable() > 0)
                readFrom(socket);
        }
    }

    void readFrom(QLocalSocket* socket)
    {
        auto buffer = m_buffers.find(socket);
        if (buffer == m_buffers.end())
            return;
        buffer->append(socket->readAll());
        QStringList arguments;
        qint64 takeBy = 0;
        const Decode decoded = decode(*buffer, &arguments, &takeBy);
        if (decoded == Decode::incomplete)
            return;
        m_buffers.erase(buffer);
        if (decoded == Decode::invalid) {
            log(QStringLiteral("Message illisible sur le canal des liens, ignoré"));
            socket->abort();
            return;
        }
        if (LinkChannel::now() > takeBy) {
            // Its sender has stopped waiting, or is about to, and will say the
            // links were not taken: taking them now could deliver them twice.
            log(QStringLiteral("Liens arrivés après le délai de leur envoi, refusés"));
            socket->abort();
            return;
        }
        LinkChannel* channel = m_channel;
        QMetaObject::invokeMethod(channel, [channel, arguments] { channel->post(arguments); }, Qt::QueuedConnection);
        socket->write(&kAck, 1);
        socket->flush();
        socket->disconnectFromServer();
    }

    QString m_path;
    LinkChannel* m_channel;
    QLocalServer* m_server = nullptr;
    QHash<QLocalSocket*, QByteArray> m_buffers;
    std::atomic_bool m_listening{false};
};

// Runs the listener's event loop, then deletes the listener on its own thread
// (which closes the server and removes the socket file), also when the
// application object is already gone.
class LinkChannel::ListenerThread : public QThread {
public:
    explicit ListenerThread(Listener* listener)
        : m_listener(listener)
    {
    }

protected:
    void run() override
    {
        exec();
        delete m_listener;
    }

private:
    Listener* m_listener;
};

LinkChannel::LinkChannel(QObject* parent)
    : LinkChannel(defaultSocketPath(), parent)
{
}

LinkChannel::LinkChannel(const QString& socketPath, QObject* parent)
    : QObject(parent)
    , m_path(socketPath)
{
}

LinkChannel::~LinkChannel()
{
    stopListening();
}

qint64 LinkChannel::now()
{
    return linksender::now();
}

QString LinkChannel::defaultSocketPath(Error* error)
{
    // One instance per home folder: a program started with another HOME has
    // other settings and profiles, so it is another instance.
    std::string problem;
    const std::string path = linksender::socketPath(&problem);
    if (path.empty())
        setError(error, Error::make(QStringLiteral("LinkChannel"), QString::fromStdString(problem)));
    return QFile::decodeName(QByteArray::fromStdString(path));
}

LinkChannel::Start LinkChannel::start(const QStringList& arguments, int timeoutMs, Error* error)
{
    const Start claimed = claim(arguments, timeoutMs, error);
    if (claimed == Start::primary)
        listen(error);
    return claimed;
}

LinkChannel::Start LinkChannel::claim(const QStringList& arguments, int timeoutMs, Error* error)
{
    if (m_path.isEmpty()) {
        setError(error, Error::make(QStringLiteral("LinkChannel"), QStringLiteral("pas de chemin pour le canal des liens")));
        return Start::failed;
    }
    m_lock = std::make_unique<QLockFile>(lockPath());
    // Only a dead holder makes the lock stale, never its age.
    m_lock->setStaleLockTime(0);
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        if (m_lock->tryLock(0)) {
            if (!arguments.isEmpty())
                m_waiting.append(arguments);
            return Start::primary;
        }
        if (m_lock->error() != QLockFile::LockFailedError) {
            setError(error, Error::make(QStringLiteral("LinkChannel"),
                                        QStringLiteral("verrou impossible : ") + lockPath()));
            return Start::failed;
        }
        const int remaining = timeoutMs - int(clock.elapsed());
        if (remaining <= 0)
            break;
        // The holder may still be starting and not listen yet: try again shortly.
        if (send(m_path, arguments, remaining, error))
            return Start::handedOff;
        if (clock.elapsed() >= timeoutMs)
            break;
        QThread::msleep(50);
    }
    setError(error, Error::make(QStringLiteral("LinkChannel"),
                                QStringLiteral("l'instance en cours ne répond pas : ") + m_path));
    return Start::failed;
}

bool LinkChannel::listen(Error* error)
{
    if (!m_lock || !m_lock->isLocked() || m_thread)
        return isListening();
    // The lock is ours, so a socket file left at the path belongs to a dead instance.
    QLocalServer::removeServer(m_path);
    m_listener = new Listener(m_path, this);
    m_thread = new ListenerThread(m_listener);
    m_thread->setObjectName(QStringLiteral("com.corvelle.app.links"));
    m_listener->moveToThread(m_thread);
    m_thread->start();
    QString problem;
    bool listening = false;
    Listener* listener = m_listener;
    QMetaObject::invokeMethod(
        listener, [listener, &problem, &listening] { listening = listener->listen(&problem); },
        Qt::BlockingQueuedConnection);
    if (!listening) {
        const QString message = QStringLiteral("Canal des liens indisponible (%1) : %2").arg(m_path, problem);
        log(message);
        setError(error, Error::make(QStringLiteral("LinkChannel"), message));
        stopListening();
        return false;
    }
    scheduleDelivery();
    return true;
}

void LinkChannel::stopListening()
{
    if (!m_thread)
        return;
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    m_listener = nullptr;
}

bool LinkChannel::isListening() const
{
    return m_listener && m_listener->listening();
}

void LinkChannel::post(const QStringList& arguments)
{
    m_waiting.append(arguments);
    scheduleDelivery();
}

void LinkChannel::setGetURLHandler(std::function<void(const GetURLEvent&)> handler)
{
    m_getURLHandler = std::move(handler);
    scheduleDelivery();
}

void LinkChannel::setReopenHandler(std::function<void()> handler)
{
    m_reopenHandler = std::move(handler);
    scheduleDelivery();
}

void LinkChannel::scheduleDelivery()
{
    if (m_deliveryScheduled || m_waiting.isEmpty())
        return;
    m_deliveryScheduled = true;
    QTimer::singleShot(0, this, &LinkChannel::deliver);
}

void LinkChannel::deliver()
{
    m_deliveryScheduled = false;
    // Events are handled in arrival order; one whose handler is not registered yet waits, with those behind it.
    while (!m_waiting.isEmpty()) {
        const QStringList& next = m_waiting.first();
        if (next.isEmpty() ? !m_reopenHandler : !m_getURLHandler)
            return;
        const QStringList arguments = m_waiting.takeFirst();
        if (arguments.isEmpty()) {
            const auto handler = m_reopenHandler;
            handler();
            continue;
        }
        for (const QString& argument : arguments) {
            const auto handler = m_getURLHandler;
            handler(GetURLEvent{argument});
        }
    }
}

bool LinkChannel::send(const QString& socketPath, const QStringList& arguments, int timeoutMs, Error* error)
{
    if (arguments.size() > qsizetype(kMaxArguments)) {
        setError(error, Error::make(QStringLiteral("LinkChannel"), QStringLiteral("trop de liens pour un seul envoi")));
        return false;
    }
    std::vector<std::string> bytes;
    qsizetype size = 0;
    for (const QString& argument : arguments) {
        bytes.push_back(argument.toStdString());
        size += qsizetype(bytes.back().size()) + 4;
    }
    if (size > kMaxMessage) {
        setError(error, Error::make(QStringLiteral("LinkChannel"), QStringLiteral("trop de liens pour un seul envoi")));
        return false;
    }
    std::string problem;
    if (linksender::send(QFile::encodeName(socketPath).toStdString(), bytes, timeoutMs, &problem))
        return true;
    setError(error, Error::make(QStringLiteral("LinkChannel"), QString::fromStdString(problem)));
    return false;
}

QByteArray LinkChannel::encode(const QStringList& arguments, qint64 takeBy)
{
    std::vector<std::string> bytes;
    for (const QString& argument : arguments)
        bytes.push_back(argument.toStdString());
    return QByteArray::fromStdString(linksender::encode(bytes, takeBy));
}

LinkChannel::Decode LinkChannel::decode(const QByteArray& data, QStringList* arguments, qint64* takeBy)
{
    if (data.size() > kMaxMessage)
        return Decode::invalid;
    const qsizetype header = qMin(data.size(), kMagicSize);
    if (QByteArrayView(data).first(header) != QByteArrayView(kMagic, header))
        return Decode::invalid;
    qsizetype offset = kMagicSize;
    qint64 deadline = 0;
    if (!readInt64(data, offset, &deadline))
        return Decode::incomplete;
    quint32 count = 0;
    if (!readUInt32(data, offset, &count))
        return Decode::incomplete;
    if (count > kMaxArguments)
        return Decode::invalid;
    QStringList out;
    for (quint32 i = 0; i < count; ++i) {
        quint32 length = 0;
        if (!readUInt32(data, offset, &length))
            return Decode::incomplete;
        if (qsizetype(length) > kMaxMessage)
            return Decode::invalid;
        if (data.size() - offset < qsizetype(length))
            return Decode::incomplete;
        out.append(QString::fromUtf8(data.constData() + offset, length));
        offset += length;
    }
    if (offset != data.size())
        return Decode::invalid;
    if (arguments)
        *arguments = out;
    if (takeBy)
        *takeBy = deadline;
    return Decode::complete;
}

} // namespace platform

#include "platform/LinkChannel.h"
#include "platform/Log.h"
#include "platform/Paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr char kMagic[] = "CVLK";
constexpr qsizetype kMagicSize = 4;
constexpr qsizetype kMaxMessage = 1 << 20;
constexpr quint32 kMaxArguments = 1024;
constexpr char kAck = '\x01';
constexpr int kIdleConnectionMs = 10000;

// A folder only this user can enter: ours, a real folder (not a link), no access for others.
bool isPrivateFolder(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

QString privateFolder(Error* error)
{
    const QString runtime = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime) && isPrivateFolder(runtime))
        return runtime;
    const QString fallback = QDir::tempPath() + QStringLiteral("/corvelle-") + QString::number(::getuid());
    ::mkdir(QFile::encodeName(fallback).constData(), 0700); // an existing one is checked below
    if (isPrivateFolder(fallback))
        return fallback;
    setError(error, Error::make(QStringLiteral("LinkChannel"),
                                QStringLiteral("aucun dossier privé pour le canal des liens : ") + fallback));
    return QString();
}

void appendUInt32(QByteArray& out, quint32 value)
{
    const quint32 big = qToBigEndian(value);
    out.append(reinterpret_cast<const char*>(&big), sizeof big);
}

bool readUInt32(const QByteArray& data, qsizetype& offset, quint32* value)
{
    if (data.size() - offset < qsizetype(sizeof(quint32)))
        return false;
    *value = qFromBigEndian<quint32>(data.constData() + offset);
    offset += sizeof(quint32);
    return true;
}

} // namespace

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
    if (m_server)
        m_server->close();
}

QString LinkChannel::defaultSocketPath(Error* error)
{
    const QString folder = privateFolder(error);
    if (folder.isEmpty())
        return QString();
    // One instance per home folder: a program started with another HOME has
    // other settings and profiles, so it is another instance.
    const QByteArray home = QFile::encodeName(homeDirectory());
    const QString hash = QString::fromLatin1(QCryptographicHash::hash(home, QCryptographicHash::Sha256).toHex().left(16));
    return joinPath(folder, QStringLiteral("corvelle-") + hash + QStringLiteral(".sock"));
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
    if (!m_lock || !m_lock->isLocked() || m_server)
        return isListening();
    // The lock is ours, so a socket file left at the path belongs to a dead instance.
    QLocalServer::removeServer(m_path);
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(m_path)) {
        const QString message = QStringLiteral("Canal des liens indisponible (%1) : %2").arg(m_path, m_server->errorString());
        log(message);
        setError(error, Error::make(QStringLiteral("LinkChannel"), message));
        delete m_server;
        m_server = nullptr;
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &LinkChannel::acceptConnections);
    scheduleDelivery();
    return true;
}

bool LinkChannel::isListening() const
{
    return m_server && m_server->isListening();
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

void LinkChannel::acceptConnections()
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

void LinkChannel::readFrom(QLocalSocket* socket)
{
    auto buffer = m_buffers.find(socket);
    if (buffer == m_buffers.end())
        return;
    buffer->append(socket->readAll());
    QStringList arguments;
    switch (decode(*buffer, &arguments)) {
    case Decode::incomplete:
        return;
    case Decode::invalid:
        log(QStringLiteral("Message illisible sur le canal des liens, ignoré"));
        m_buffers.erase(buffer);
        socket->abort();
        return;
    case Decode::complete:
        m_buffers.erase(buffer);
        socket->write(&kAck, 1);
        socket->flush();
        socket->disconnectFromServer();
        post(arguments);
        return;
    }
}

bool LinkChannel::send(const QString& socketPath, const QStringList& arguments, int timeoutMs, Error* error)
{
    const auto fail = [&](const QString& message) {
        setError(error, Error::make(QStringLiteral("LinkChannel"), message));
        return false;
    };
    const QByteArray message = encode(arguments);
    if (message.size() > kMaxMessage || arguments.size() > qsizetype(kMaxArguments))
        return fail(QStringLiteral("trop de liens pour un seul envoi"));
    QElapsedTimer clock;
    clock.start();
    const auto remaining = [&] { return qMax(1, timeoutMs - int(clock.elapsed())); };
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(remaining()))
        return fail(socket.errorString());
    socket.write(message);
    while (socket.bytesToWrite() > 0)
        if (!socket.waitForBytesWritten(remaining()))
            return fail(socket.errorString());
    while (socket.bytesAvailable() < 1)
        if (!socket.waitForReadyRead(remaining()))
            return fail(QStringLiteral("pas d'accusé de réception"));
    char ack = 0;
    socket.getChar(&ack);
    return ack == kAck ? true : fail(QStringLiteral("accusé de réception inattendu"));
}

QByteArray LinkChannel::encode(const QStringList& arguments)
{
    QByteArray out(kMagic, kMagicSize);
    appendUInt32(out, quint32(arguments.size()));
    for (const QString& argument : arguments) {
        const QByteArray utf8 = argument.toUtf8();
        appendUInt32(out, quint32(utf8.size()));
        out.append(utf8);
    }
    return out;
}

LinkChannel::Decode LinkChannel::decode(const QByteArray& data, QStringList* arguments)
{
    if (data.size() > kMaxMessage)
        return Decode::invalid;
    const qsizetype header = qMin(data.size(), kMagicSize);
    if (QByteArrayView(data).first(header) != QByteArrayView(kMagic, header))
        return Decode::invalid;
    qsizetype offset = kMagicSize;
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
    return Decode::complete;
}

} // namespace platform

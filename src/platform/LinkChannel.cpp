/*
 * Decides by a lock file whether this process is the running instance, and moves argument lists
 * from later processes into its event queue. claim() either takes the lock or sends the arguments
 * to its holder; listen() needs that lock and starts a listener whose thread decodes and judges
 * each message. Accepted lists cross to the object's own thread as queued calls, where post()
 * appends them to m_waiting, and deliver() drains that list from a zero timer as far as the
 * registered handlers allow. m_waiting, the handlers and the scheduling flag have no mutex, so
 * they must be touched from the object's thread alone.
 */
#include "platform/LinkChannel.h"
#include "platform/LinkSender.h"
#include "platform/Log.h"
#include "platform/MessageListener.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QThread>
#include <QTimer>
#include <QtEndian>

namespace platform {

namespace {

constexpr char kMagic[] = "CVL2";
constexpr qsizetype kMagicSize = 4;
constexpr qsizetype kMaxMessage = 1 << 20;
constexpr quint32 kMaxArguments = 1024;
constexpr char kAck = '\x01';
// A peer that connects and never finishes its message is let go after this.
constexpr int kIdleConnectionMs = 10000;

// Moves offset on only after a full read, so a false result leaves both offset and value as they
// were. The subtraction is signed: with 2 bytes received and offset 4 it gives -2, which is less
// than 4 and so counts as too short.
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
            // An empty list is not queued here, since deliver() would treat it as a reopen
            // request, and a first start is not one.
            if (!arguments.isEmpty())
                m_waiting.append(arguments);
            return Start::primary;
        }
        // LockFailedError means another process holds the lock, which is worth retrying. Other
        // errors, such as no right to create the file, end the attempt at once.
        if (m_lock->error() != QLockFile::LockFailedError) {
            setError(error, Error::make(QStringLiteral("LinkChannel"),
                                        QStringLiteral("verrou impossible : ") + lockPath()));
            return Start::failed;
        }
        // Each attempt gets what is left of one shared budget: with a timeout of 5000 and 1200 ms
        // gone, send() is given 3800 ms.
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
    // Without the lock this must not go on, because starting the listener replaces the socket file
    // of whoever holds it. A second call while a listener exists starts nothing new.
    if (!m_lock || !m_lock->isLocked() || m_listener)
        return isListening();
    // Runs on the listener's thread: only the message and the clock are
    // looked at there; the links go to the main thread as a queued call.
    const auto judge = [this](const std::string& received) {
        QStringList arguments;
        qint64 takeBy = 0;
        switch (decode(QByteArray::fromRawData(received.data(), qsizetype(received.size())), &arguments, &takeBy)) {
        case Decode::incomplete:
            return MessageListener::Verdict::incomplete;
        case Decode::invalid:
            log(QStringLiteral("Message illisible sur le canal des liens, ignoré"));
            return MessageListener::Verdict::refuse;
        case Decode::complete:
            break;
        }
        if (now() > takeBy) {
            // Its sender has stopped waiting, or is about to, and will say the
            // links were not taken: taking them now could deliver them twice.
            log(QStringLiteral("Liens arrivés après le délai de leur envoi, refusés"));
            return MessageListener::Verdict::refuse;
        }
        // The lambda carries its own copy of the list, as the local one dies with this call. It is
        // queued before the verdict is returned, so the links are already on their way when the
        // sender can be told they were taken.
        QMetaObject::invokeMethod(this, [this, arguments] { post(arguments); }, Qt::QueuedConnection);
        return MessageListener::Verdict::take;
    };
    MessageListener::Options options;
    options.acknowledgement = std::string(1, kAck);
    options.maxMessageBytes = std::size_t(kMaxMessage);
    options.idleTimeoutMs = kIdleConnectionMs;
    options.threadName = "corvelle-links";
    m_listener = std::make_unique<MessageListener>(judge, std::move(options));
    // The lock is ours, so a socket file left at the path belongs to a dead
    // instance: listening replaces it.
    std::string problem;
    if (!m_listener->listen(QFile::encodeName(m_path).toStdString(), &problem)) {
        const QString message = QStringLiteral("Canal des liens indisponible (%1) : %2")
                                    .arg(m_path, QString::fromLocal8Bit(QByteArray::fromStdString(problem)));
        log(message);
        setError(error, Error::make(QStringLiteral("LinkChannel"), message));
        m_listener.reset();
        return false;
    }
    // claim() may run before an application object exists, so it only fills m_waiting; the timer
    // for those events is started here.
    scheduleDelivery();
    return true;
}

void LinkChannel::stopListening()
{
    // Joins the listener's thread, so no further queued call is made; the
    // ones already made are dropped with this object.
    m_listener.reset();
}

bool LinkChannel::isListening() const
{
    return m_listener && m_listener->isListening();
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
    // The flag folds many calls into one timer: three posts before the event loop runs give a
    // single deliver() that sees all three lists.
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
        // Removed before the handler is called: if the handler runs a nested event loop, a second
        // deliver() must not find the same list again.
        const QStringList arguments = m_waiting.takeFirst();
        if (arguments.isEmpty()) {
            const auto handler = m_reopenHandler;
            handler();
            continue;
        }
        for (const QString& argument : arguments) {
            // A copy is called, because the handler may register a new one, which would destroy
            // the function object while it is running.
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

// Parses from the start each time and keeps no state, so it can be called again with the same
// message once more bytes have come. The result is incomplete when bytes are still needed, and
// invalid when no further bytes could help. An empty list is a whole message of 16 bytes: 4 of
// magic, 8 of deadline and 4 of count.
LinkChannel::Decode LinkChannel::decode(const QByteArray& data, QStringList* arguments, qint64* takeBy)
{
    if (data.size() > kMaxMessage)
        return Decode::invalid;
    const qsizetype header = qMin(data.size(), kMagicSize);
    // Only the bytes present are compared, so a bad start is refused at once: "CV" passes and is
    // then found incomplete, "CX" is invalid.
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
    // Written only after full success, so callers never see a partial list.
    if (arguments)
        *arguments = out;
    if (takeBy)
        *takeBy = deadline;
    return Decode::complete;
}

} // namespace platform

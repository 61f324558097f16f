/*
 * Runs one download in a child process and gathers its output under a byte limit and a time limit.
 * begin() wires up the process and the timer, then output flows through onReadyRead() into m_data.
 * Exit, failed start, timeout, excess output and abort all end in finish(), where m_finished lets
 * just the first outcome through.
 */
#include "app/updates/BoundedFetch.h"
#include "app/updates/Appcast.h"
#include "app/updates/FetchProgram.h"
#include "platform/Paths.h"

#include <QProcess>
#include <QTimer>

namespace {

// The fetch program's reason for a failure is its last line; only the end of what it wrote is looked at.
constexpr qint64 kMaxReasonBytes = 1024;

} // namespace

BoundedFetch* BoundedFetch::start(const QUrl& url, Limits limits, Done done, QObject* context)
{
    auto* fetch = new BoundedFetch(limits, std::move(done), context);
    fetch->begin(url);
    return fetch;
}

BoundedFetch::BoundedFetch(Limits limits, Done done, QObject* context)
    : m_limits(limits), m_done(std::move(done)), m_context(context)
{
    // Nobody is left to tell: the fetch program is ended at once.
    if (context)
        connect(context, &QObject::destroyed, this, &BoundedFetch::abort);
}

void BoundedFetch::begin(const QUrl& url)
{
    m_url = url;
    if (!Appcast::isAllowedAddress(url)) {
        // Reported from the event loop, like every other outcome.
        QTimer::singleShot(0, this, [this] { finish(UpdateFailure::badAddress, m_url.toString()); });
        return;
    }
    m_process = new QProcess(this);
    m_process->setInputChannelMode(QProcess::ManagedInputChannel);
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    connect(m_process, &QProcess::readyReadStandardOutput, this, &BoundedFetch::onReadyRead);
    connect(m_process, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        onFinished(exitCode, status == QProcess::CrashExit);
    });
    // A program that fails to start gives no finished signal, so that case ends here; a crash does
    // give one and is left to onFinished().
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            finish(UpdateFailure::unreachable, QStringLiteral("%1: %2").arg(m_process->program(), m_process->errorString()));
    });

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] { finish(UpdateFailure::timedOut); });
    m_timer->start(m_limits.timeout);

    m_process->start(platform::toolPath(QLatin1String(FetchProgram::kName)),
                     {QString::fromUtf8(url.toEncoded()), QString::number(m_limits.maxBytes),
                      QString::number(qMax<qint64>(1, m_limits.timeout.count()))});
    m_process->closeWriteChannel();
}

void BoundedFetch::onReadyRead()
{
    if (m_finished)
        return;
    // Keeps at most one byte beyond the limit, enough to tell too much from just enough: with a
    // limit of 1000 and 990 bytes held, a chunk of 50 is cut to 11, making 1001, which fails.
    // Exactly 1000 passes.
    m_data += m_process->readAllStandardOutput().left(m_limits.maxBytes + 1 - m_data.size());
    if (m_data.size() > m_limits.maxBytes)
        finish(UpdateFailure::tooLarge, QStringLiteral("more than %1 bytes").arg(m_limits.maxBytes));
}

void BoundedFetch::onFinished(int exitCode, bool crashed)
{
    if (m_finished)
        return;
    // Takes the output still unread at exit. This can itself end the fetch as too large, hence the
    // second check.
    onReadyRead();
    if (m_finished)
        return;
    // The reason is the last line; the network library may have warned before it.
    const QByteArray errors = m_process->readAllStandardError().right(kMaxReasonBytes).trimmed();
    // Without a newline lastIndexOf() gives -1, so mid(0) keeps the whole text.
    const QString reason = QString::fromUtf8(errors.mid(errors.lastIndexOf('\n') + 1));
    if (crashed) {
        finish(UpdateFailure::unreachable, QStringLiteral("%1 ended abnormally").arg(m_process->program()));
        return;
    }
    finish(FetchProgram::failure(exitCode), reason);
}

void BoundedFetch::abort()
{
    // Dropping the callback first makes finish() clean up without reporting.
    m_done = nullptr;
    finish(std::nullopt);
}

void BoundedFetch::finish(std::optional<UpdateFailure> failure, const QString& detail)
{
    if (m_finished)
        return;
    m_finished = true;
    if (m_timer)
        m_timer->stop();
    if (m_process) {
        // The signals are cut first, or killing and waiting would bring onFinished() in during the
        // clean-up.
        m_process->disconnect(this);
        if (m_process->state() != QProcess::NotRunning) {
            m_process->kill();
            m_process->waitForFinished(1000);
        }
    }
    Result result{failure ? QByteArray() : m_data, failure, detail};
    if (m_done && m_context)
        m_done(result);
    // Deferred because finish() may be running inside a signal of the process or the timer, both
    // children deleted with this object.
    deleteLater();
}

/*
 * Runs the update check and the download as two independent chains of callbacks. A check goes from
 * a bounded fetch to a worker thread that parses the feed, then back through the event loop to the
 * version comparison and one outcome signal. A download goes from a bounded fetch through length
 * and signature tests to a file in a new temporary folder. The checking flag keeps a second check
 * from starting, and the fetch pointer does the same for downloads. Checks are refused until the
 * updater has been started.
 */
#include "app/updates/Updater.h"
#include "app/updates/BoundedFetch.h"
#include "app/updates/UpdateSignature.h"
#include "app/updates/VersionNumber.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"

#include <QDir>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

namespace {

// Names a failure for the log, in French whatever the interface language. The switch has no
// default, so a compiler that warns about unhandled enumerators can point out a new one.
QString failureName(UpdateFailure failure)
{
    switch (failure) {
    case UpdateFailure::badAddress: return QStringLiteral("adresse refusée");
    case UpdateFailure::unreachable: return QStringLiteral("serveur injoignable");
    case UpdateFailure::timedOut: return QStringLiteral("délai dépassé");
    case UpdateFailure::redirectedElsewhere: return QStringLiteral("redirection refusée");
    case UpdateFailure::tooLarge: return QStringLiteral("trop volumineux");
    case UpdateFailure::malformed: return QStringLiteral("flux illisible");
    case UpdateFailure::lengthMismatch: return QStringLiteral("taille différente de celle annoncée");
    case UpdateFailure::badSignature: return QStringLiteral("signature invalide");
    case UpdateFailure::notSaved: return QStringLiteral("fichier non enregistré");
    }
    // Reached just for a value that has no case above.
    return {};
}

// The last segment of the address, kept to safe characters.
QString downloadFileName(const QUrl& url)
{
    // A decoded name such as "Setup 2.0.dmg" becomes "Setup_2.0.dmg".
    QString name = url.fileName();
    for (QChar& c : name)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('.') || c == QLatin1Char('-') || c == QLatin1Char('_')))
            c = QLatin1Char('_');
    // Leading dots would make a hidden file or a folder reference: ".." shrinks to nothing and
    // takes the fallback name below.
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    return name.isEmpty() ? QStringLiteral("Corvelle-update") : name;
}

} // namespace

Updater::Updater(ConfigurationSource source, QObject* parent)
    : QObject(parent), m_source(std::move(source))
{
}

// Stops both fetches first, then sees the reading thread to its end, since destroying a QThread
// that still runs is fatal.
Updater::~Updater()
{
    if (m_check)
        m_check->abort();
    if (m_download)
        m_download->abort();
    if (m_reading) {
        // Reading is bounded (a feed of at most kMaxFeedBytes, versions of
        // bounded length): waiting for it is short.
        m_reading->wait();
        // The finished handler that normally frees the thread is bound to this object and won't
        // run any more, so the thread is freed here.
        delete m_reading;
    }
}

// Runs on the worker thread, so it is static and touches no member. When parsing fails, the items
// stay empty and the reason says why.
Updater::FeedReading Updater::readFeed(const QByteArray& data)
{
    FeedReading reading;
    reading.items = Appcast::parse(data, &reading.reason);
    if (reading.items)
        reading.newest = Appcast::newest(*reading.items);
    return reading;
}

void Updater::start()
{
    // A second call must not announce the change again.
    if (m_started)
        return;
    m_started = true;
    emit canCheckForUpdatesChanged(canCheckForUpdates());
}

bool Updater::canCheckForUpdates() const
{
    return m_started && !m_checking;
}

// Compares the combined answer before and after, so listeners hear of a real change and not of
// each write to the flag.
void Updater::setChecking(bool checking)
{
    const bool before = canCheckForUpdates();
    m_checking = checking;
    if (before != canCheckForUpdates())
        emit canCheckForUpdatesChanged(canCheckForUpdates());
}

void Updater::checkForUpdates()
{
    if (!canCheckForUpdates())
        return;
    // One copy of the configuration serves the whole check: a setting changed meanwhile counts
    // from the next one.
    const Configuration configuration = m_source();
    setChecking(true);
    m_check = BoundedFetch::start(
        configuration.feedUrl, {kMaxFeedBytes, configuration.feedTimeout},
        [this, configuration](const BoundedFetch::Result& result) {
            // The detail is logged here because the outcome carries just the kind of failure.
            if (result.failure)
                platform::log(QStringLiteral("Recherche de mises à jour : %1 (%2) %3")
                                  .arg(failureName(*result.failure), configuration.feedUrl.toString(), result.detail));
            feedArrived(configuration, result.data, result.failure);
        },
        this);
}

// Ends the check at once on a failed fetch; otherwise hands the bytes to a worker thread and
// returns.
void Updater::feedArrived(const Configuration& configuration, const QByteArray& data, std::optional<UpdateFailure> failure)
{
    if (failure) {
        CheckOutcome outcome;
        outcome.currentVersion = configuration.currentVersion;
        outcome.failure = failure;
        finishCheck(outcome);
        return;
    }
    // A feed of a megabyte takes a moment to read: the window never waits
    // for it. The reading comes back here through the event loop, and not at
    // all once the updater is gone.
    auto reading = std::make_shared<FeedReading>();
    // The worker gets its own copies of the reader and the data. The result is shared: the worker
    // fills it, and this object looks at it after the thread has finished, so no lock is needed.
    m_reading = QThread::create([reader = m_reader, data, reading] { *reading = reader(data); });
    m_reading->setObjectName(QStringLiteral("corvelle-feed"));
    connect(m_reading, &QThread::finished, this, [this, configuration, reading] {
        // The thread is deleted later because its own signal is being handled. The pointer is
        // cleared before going on, so that the destructor can't wait for a thread already given
        // up.
        m_reading->deleteLater();
        m_reading = nullptr;
        feedRead(configuration, *reading);
    });
    m_reading->start(QThread::LowPriority);
}

void Updater::feedRead(const Configuration& configuration, const FeedReading& reading)
{
    CheckOutcome outcome;
    outcome.currentVersion = configuration.currentVersion;
    outcome.canDownload = !configuration.publicKey.isEmpty();
    if (!reading.items) {
        platform::log(QStringLiteral("Recherche de mises à jour : flux illisible (%1)").arg(reading.reason));
        outcome.failure = UpdateFailure::malformed;
    } else {
        const auto& newest = reading.newest;
        // A version that can't be parsed, on either side, counts as 0 and so as up to date. With
        // 1.10 in the feed and 1.9 running, the comparison gives 1 and the release is offered.
        const bool newer = newest && VersionNumber::compare(newest->version, configuration.currentVersion).value_or(0) > 0;
        outcome.kind = newer ? CheckOutcome::Kind::newer : CheckOutcome::Kind::upToDate;
        if (newer)
            outcome.item = newest;
    }
    finishCheck(outcome);
}

// Both ways a check can end meet here. Any failure overrides the kind, so callers need to set just
// the failure.
void Updater::finishCheck(CheckOutcome outcome)
{
    if (outcome.failure)
        outcome.kind = CheckOutcome::Kind::failed;
    // Cleared before the signal, so that a slot receiving the outcome can start another check
    // straight away.
    setChecking(false);
    emit checkFinished(outcome);
}

void Updater::downloadUpdate(const AppcastItem& item)
{
    // A request during a running download is dropped without a signal of its own.
    if (m_download)
        return;
    const QByteArray publicKey = m_source().publicKey;
    if (publicKey.isEmpty()) {
        // Nothing could prove the download is the maker's.
        platform::log(QStringLiteral("Téléchargement de la mise à jour refusé : aucune clé pour vérifier la signature"));
        // Sent from the event loop, so the caller gets its answer after this call has returned, as
        // with a real download.
        QTimer::singleShot(0, this, [this, item] { emit downloadFinished({item, {}, UpdateFailure::badSignature}); });
        return;
    }
    if (item.length > kMaxDownloadBytes) {
        QTimer::singleShot(0, this, [this, item] { emit downloadFinished({item, {}, UpdateFailure::tooLarge}); });
        return;
    }
    // The announced length is itself the fetch limit, which is why exceeding it is translated
    // below.
    m_download = BoundedFetch::start(
        item.downloadUrl, {item.length, kDownloadTimeout},
        [this, item, publicKey](const BoundedFetch::Result& result) {
            // More bytes than announced is a length mismatch, not a size limit.
            std::optional<UpdateFailure> failure = result.failure;
            if (failure == UpdateFailure::tooLarge)
                failure = UpdateFailure::lengthMismatch;
            downloadArrived(item, publicKey, result.data, failure);
        },
        this);
}

void Updater::downloadArrived(const AppcastItem& item, const QByteArray& publicKey, const QByteArray& data,
                              std::optional<UpdateFailure> failure)
{
    // Cleared first, so that listeners of the final signal see no download running and may ask for
    // another.
    m_download = nullptr;
    // Catches a body that came out shorter than announced; the fetch limit covers the longer one.
    if (!failure && data.size() != item.length)
        failure = UpdateFailure::lengthMismatch;
    // Every download must carry a valid signature by the program's key.
    if (!failure && !UpdateSignature::verify(data, item.edSignature, publicKey))
        failure = UpdateFailure::badSignature;

    QString path;
    if (!failure) {
        QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/corvelle-update-XXXXXX"));
        // The folder must outlive this function, since the path inside it is handed to the
        // listener.
        folder.setAutoRemove(false);
        path = folder.path() + QLatin1Char('/') + downloadFileName(item.downloadUrl);
        Error error;
        if (!folder.isValid() || !platform::writeFileAtomically(path, data, &error)) {
            platform::log(QStringLiteral("Mise à jour non enregistrée : ") + error.message);
            failure = UpdateFailure::notSaved;
            path.clear();
        }
    } else {
        platform::log(QStringLiteral("Téléchargement de la mise à jour refusé : ") + failureName(*failure));
    }
    // The path is empty whenever a failure is set.
    emit downloadFinished({item, path, failure});
}

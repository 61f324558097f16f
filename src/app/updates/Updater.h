#pragma once
#include "app/updates/Appcast.h"
#include "app/updates/UpdateFailure.h"

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

#include "app/updates/BoundedFetch.h"

class QThread;

// The program's updater: reads an appcast feed, compares its newest release
// with the running version and reports the outcome; downloads a release only
// when asked (after the user's click) and checks it against the item's length
// and signature before reporting it ready. Presents nothing itself.
class Updater : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY canCheckForUpdatesChanged)
public:
    static constexpr qint64 kMaxFeedBytes = 1024 * 1024;
    static constexpr std::chrono::milliseconds kFeedTimeout{15000};
    static constexpr std::chrono::milliseconds kDownloadTimeout{10 * 60 * 1000};
    // Larger announced downloads are refused outright.
    static constexpr qint64 kMaxDownloadBytes = qint64(2) * 1024 * 1024 * 1024;

    struct Configuration {
        QUrl feedUrl;
        QString currentVersion;
        // Base64 Ed25519 key that downloads must verify against: only a
        // download signed by it is offered. Without a key nothing is
        // downloaded (the check offers the release's page instead).
        QByteArray publicKey;
        std::chrono::milliseconds feedTimeout = kFeedTimeout;
    };
    // Read at every check, so that a feed address changed in the settings counts at once.
    using ConfigurationSource = std::function<Configuration()>;

    struct CheckOutcome {
        enum class Kind { newer, upToDate, failed };
        Kind kind = Kind::failed;
        QString currentVersion;
        std::optional<AppcastItem> item; // the newer release
        std::optional<UpdateFailure> failure;
        // Whether the release may be downloaded here (the program has a key
        // to check it with); else only its page can be offered.
        bool canDownload = false;
    };
    // What reading a feed gives; made on a worker thread.
    struct FeedReading {
        std::optional<QList<AppcastItem>> items;
        QString reason; // why the feed is not usable
        std::optional<AppcastItem> newest;
    };
    using FeedReader = std::function<FeedReading(const QByteArray&)>;
    static FeedReading readFeed(const QByteArray& data);
    struct DownloadOutcome {
        AppcastItem item;
        QString filePath; // the verified file; empty on failure
        std::optional<UpdateFailure> failure;
    };

    explicit Updater(ConfigurationSource source, QObject* parent = nullptr);
    ~Updater() override;

    // Makes checks possible; until then canCheckForUpdates() is false.
    void start();
    bool isStarted() const { return m_started; }
    // False before start() and while a check runs.
    bool canCheckForUpdates() const;
    // The check the user asked for; ignored when none can start now.
    void checkForUpdates();
    // Replaces the feed reading (tests).
    void setFeedReader(FeedReader reader) { m_reader = std::move(reader); }
    // Downloads the release into a fresh folder of the temporary folder;
    // refused at once when the program has no key to check it with.
    void downloadUpdate(const AppcastItem& item);
    bool isDownloading() const { return m_download != nullptr; }

signals:
    void canCheckForUpdatesChanged(bool canCheck);
    void checkFinished(const Updater::CheckOutcome& outcome);
    void downloadFinished(const Updater::DownloadOutcome& outcome);

private:
    void setChecking(bool checking);
    void feedArrived(const Configuration& configuration, const QByteArray& data, std::optional<UpdateFailure> failure);
    void feedRead(const Configuration& configuration, const FeedReading& reading);
    void finishCheck(CheckOutcome outcome);
    void downloadArrived(const AppcastItem& item, const QByteArray& publicKey, const QByteArray& data,
                         std::optional<UpdateFailure> failure);

    ConfigurationSource m_source;
    QPointer<BoundedFetch> m_check;
    QPointer<BoundedFetch> m_download;
    FeedReader m_reader = &Updater::readFeed;
    QThread* m_reading = nullptr;
    bool m_started = false;
    bool m_checking = false;
};

#pragma once
#include "app/updates/UpdateFailure.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// One GET with hard bounds: at most `maxBytes` of body (told by the header or
// counted as it arrives), at most `timeout` in all, redirects only to the same
// scheme and to an address the updater may fetch. Runs on the event loop and
// calls `done` exactly once, then deletes itself. Aborting (or deleting the
// context) calls nothing.
class BoundedFetch : public QObject {
    Q_OBJECT
public:
    struct Limits {
        qint64 maxBytes = 0;
        std::chrono::milliseconds timeout{0};
    };
    struct Result {
        QByteArray data;
        std::optional<UpdateFailure> failure;
        QString detail; // for the log
    };
    using Done = std::function<void(const Result&)>;

    static BoundedFetch* start(QNetworkAccessManager& network, const QUrl& url, Limits limits, Done done,
                               QObject* context);
    void abort();

private:
    BoundedFetch(Limits limits, Done done, QObject* context);
    void begin(QNetworkAccessManager& network, const QUrl& url);
    void onRedirected(const QUrl& target);
    void onReadyRead();
    void onFinished();
    void finish(std::optional<UpdateFailure> failure, const QString& detail = {});

    Limits m_limits;
    Done m_done;
    QPointer<QObject> m_context;
    QUrl m_url;
    QNetworkReply* m_reply = nullptr;
    QTimer* m_timer = nullptr;
    QByteArray m_data;
    bool m_finished = false;
};

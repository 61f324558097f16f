#pragma once
#include "app/updates/UpdateFailure.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

class QProcess;
class QTimer;

// One GET with hard bounds: at most `maxBytes` of body (told by the header or
// counted as it arrives), at most `timeout` in all, redirects only to the same
// scheme and to an address the updater may fetch. The transfer itself runs in
// the fetch program (see FetchProgram.h), so the program never loads the
// network library; this side bounds the program's output and its time as
// well. Runs on the event loop and calls `done` exactly once, then deletes
// itself. Aborting (or deleting the context) ends the fetch program and
// calls nothing.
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

    static BoundedFetch* start(const QUrl& url, Limits limits, Done done, QObject* context);
    void abort();

private:
    BoundedFetch(Limits limits, Done done, QObject* context);
    void begin(const QUrl& url);
    void onReadyRead();
    void onFinished(int exitCode, bool crashed);
    void finish(std::optional<UpdateFailure> failure, const QString& detail = {});

    Limits m_limits;
    Done m_done;
    QPointer<QObject> m_context;
    QUrl m_url;
    QProcess* m_process = nullptr;
    QTimer* m_timer = nullptr;
    QByteArray m_data;
    bool m_finished = false;
};

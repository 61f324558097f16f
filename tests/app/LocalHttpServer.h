#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTcpServer>
#include <QUrl>

// A tiny HTTP/1.1 server on 127.0.0.1 for one test, run by the test's event
// loop. Each path has a canned answer; a path marked silent accepts the
// connection and never answers.
class LocalHttpServer : public QTcpServer {
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        // Without Content-Length the body ends when the connection closes.
        bool contentLength = true;
        bool silent = false;
    };

    LocalHttpServer();
    void serve(const QString& path, Answer answer) { m_answers.insert(path, std::move(answer)); }
    QUrl url(const QString& path) const;
    int requestCount(const QString& path) const { return m_requests.value(path); }

private:
    void answer(QTcpSocket* socket);

    QHash<QString, Answer> m_answers;
    QHash<QString, int> m_requests;
};

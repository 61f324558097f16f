/*
 * Fetches one address and turns each way the transfer can end into a single outcome. The reply's
 * signals and a timer all report through finish, which keeps the first result and stops the local
 * event loop. Body bytes go to the sink before the final status is known, so a caller may already
 * hold some of them when the outcome is a failure.
 */
#include "fetch/BoundedGet.h"
#include "app/updates/UpdateAddress.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {
constexpr int kMaxRedirects = 5;
}

BoundedGetOutcome boundedGet(const QUrl& url, qint64 maxBytes, std::chrono::milliseconds timeout,
                             const std::function<bool(const QByteArray&)>& sink)
{
    if (!UpdateAddress::isAllowed(url))
        return {UpdateFailure::badAddress, url.toString()};

    QNetworkAccessManager network;
    QNetworkRequest request(url);
    // With this policy a redirect waits until redirectAllowed is emitted, which lets the handler
    // below check each target first.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    QNetworkReply* reply = network.get(request);

    QEventLoop loop;
    std::optional<BoundedGetOutcome> outcome;
    qint64 received = 0;
    const auto finish = [&](std::optional<UpdateFailure> failure, const QString& detail = {}) {
        // The first result stands: a timeout or abort after "too large" must not replace it.
        if (outcome)
            return;
        outcome = BoundedGetOutcome{failure, detail};
        loop.quit();
    };
    const auto takeBody = [&] {
        while (!outcome && reply->bytesAvailable() > 0) {
            // Asks for at most one byte over the limit, enough to notice an excess. With maxBytes
            // 100 and 90 received it reads up to 11 bytes; if 11 come, the total is 101 and that
            // piece never reaches the sink.
            const QByteArray piece = reply->read(qMin<qint64>(maxBytes + 1 - received, 64 * 1024));
            if (piece.isEmpty())
                break;
            received += piece.size();
            if (received > maxBytes)
                finish(UpdateFailure::tooLarge, QStringLiteral("more than %1 bytes").arg(maxBytes));
            else if (!sink(piece))
                finish(UpdateFailure::unreachable, QStringLiteral("the body could not be passed on"));
        }
    };

    QObject::connect(reply, &QNetworkReply::redirected, &loop, [&](const QUrl& target) {
        // The reply's own address is the last one followed.
        if (!UpdateAddress::isAllowedRedirect(reply->url(), target)) {
            finish(UpdateFailure::redirectedElsewhere, reply->url().resolved(target).toString());
            return;
        }
        emit reply->redirectAllowed();
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        bool known = false;
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        // Stops early when the header already tells too much. Without a readable length, the count
        // in takeBody decides.
        if (known && announced > maxBytes)
            finish(UpdateFailure::tooLarge, QStringLiteral("announced %1 bytes").arg(announced));
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, takeBody);
    QObject::connect(reply, &QNetworkReply::finished, &loop, [&] {
        // Bytes may still be buffered when the reply finishes, and taking them can itself set the
        // outcome.
        takeBody();
        if (outcome)
            return;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Tested before the general error, since a refused redirect can be reported as an error
        // too and would then count as unreachable.
        if (status >= 300 && status < 400) {
            // A redirect that was not followed: to a scheme the network layer
            // does not know (file:, ftp: …), too many of them, or without a target.
            finish(UpdateFailure::redirectedElsewhere,
                   QStringLiteral("HTTP %1 %2").arg(status).arg(reply->header(QNetworkRequest::LocationHeader).toString()));
        } else if (reply->error() != QNetworkReply::NoError) {
            finish(UpdateFailure::unreachable, reply->errorString());
        } else if (status != 0 && (status < 200 || status >= 300)) {
            finish(UpdateFailure::unreachable, QStringLiteral("HTTP %1").arg(status));
        } else {
            finish(std::nullopt);
        }
    });
    QTimer::singleShot(timeout, &loop, [&] { finish(UpdateFailure::timedOut, QStringLiteral("no complete answer in time")); });

    // A quit() before exec() has no effect, so an outcome already set must skip the loop.
    if (!outcome)
        loop.exec();
    // abort() can emit finished, so the handlers are disconnected first.
    reply->disconnect(&loop);
    reply->abort();
    delete reply;
    return *outcome;
}

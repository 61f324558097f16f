#include "app/updates/BoundedFetch.h"
#include "app/updates/Appcast.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {
constexpr int kMaxRedirects = 5;
}

BoundedFetch* BoundedFetch::start(QNetworkAccessManager& network, const QUrl& url, Limits limits, Done done,
                                  QObject* context)
{
    auto* fetch = new BoundedFetch(limits, std::move(done), context);
    fetch->begin(network, url);
    return fetch;
}

BoundedFetch::BoundedFetch(Limits limits, Done done, QObject* context)
    : m_limits(limits), m_done(std::move(done)), m_context(context)
{
}

void BoundedFetch::begin(QNetworkAccessManager& network, const QUrl& url)
{
    m_url = url;
    if (!Appcast::isAllowedAddress(url)) {
        // Reported from the event loop, like every other outcome.
        QTimer::singleShot(0, this, [this] { finish(UpdateFailure::badAddress, m_url.toString()); });
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    m_reply = network.get(request);
    m_reply->setParent(this);
    connect(m_reply, &QNetworkReply::redirected, this, &BoundedFetch::onRedirected);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        bool known = false;
        const qint64 announced = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (known && announced > m_limits.maxBytes)
            finish(UpdateFailure::tooLarge, QStringLiteral("announced %1 bytes").arg(announced));
    });
    connect(m_reply, &QNetworkReply::readyRead, this, &BoundedFetch::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &BoundedFetch::onFinished);

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, [this] { finish(UpdateFailure::timedOut); });
    m_timer->start(m_limits.timeout);
}

void BoundedFetch::onRedirected(const QUrl& target)
{
    const QUrl resolved = m_url.resolved(target);
    if (resolved.scheme() != m_url.scheme() || !Appcast::isAllowedAddress(resolved)) {
        finish(UpdateFailure::redirectedElsewhere, resolved.toString());
        return;
    }
    emit m_reply->redirectAllowed();
}

void BoundedFetch::onReadyRead()
{
    if (m_finished)
        return;
    m_data += m_reply->read(m_limits.maxBytes + 1 - m_data.size());
    if (m_data.size() > m_limits.maxBytes)
        finish(UpdateFailure::tooLarge, QStringLiteral("more than %1 bytes").arg(m_limits.maxBytes));
}

void BoundedFetch::onFinished()
{
    if (m_finished)
        return;
    onReadyRead();
    if (m_finished)
        return;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 300 && status < 400) {
        // A redirect that was not followed: to a scheme the network layer
        // does not know (file:, ftp: …), too many of them, or without a target.
        finish(UpdateFailure::redirectedElsewhere,
               QStringLiteral("HTTP %1 %2").arg(status).arg(m_reply->header(QNetworkRequest::LocationHeader).toString()));
        return;
    }
    if (m_reply->error() != QNetworkReply::NoError) {
        finish(UpdateFailure::unreachable, m_reply->errorString());
        return;
    }
    if (status != 0 && (status < 200 || status >= 300)) {
        finish(UpdateFailure::unreachable, QStringLiteral("HTTP %1").arg(status));
        return;
    }
    finish(std::nullopt);
}

void BoundedFetch::abort()
{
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
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
    Result result{failure ? QByteArray() : m_data, failure, detail};
    if (m_done && m_context)
        m_done(result);
    deleteLater();
}

/*
 * Creates the Updater with a source for its configuration, queues its start and attaches the
 * alerts on request. Code that calls presentIn() before the event loop runs has the alerts
 * connected before the updater starts.
 */
#include "app/updates/StandardUpdaterController.h"
#include "app/BundleInfo.h"
#include "app/updates/UpdateAlerts.h"
#include "platform/UserDefaults.h"

#include <QTimer>

StandardUpdaterController::StandardUpdaterController(QObject* parent)
    : StandardUpdaterController(&StandardUpdaterController::configurationFromSettings, parent)
{
}

StandardUpdaterController::StandardUpdaterController(Updater::ConfigurationSource source, QObject* parent)
    : QObject(parent), m_updater(new Updater(std::move(source), this))
{
    QTimer::singleShot(0, m_updater, &Updater::start);
}

// A second call changes nothing: the alerts keep the first language store.
void StandardUpdaterController::presentIn(LocaleStore& locale)
{
    if (!m_alerts)
        m_alerts = new UpdateAlerts(*m_updater, locale, this);
}

Updater::Configuration StandardUpdaterController::configurationFromSettings()
{
    const QVariantMap info = BundleInfo::mainBundle();
    Updater::Configuration configuration;
    const auto feed = platform::UserDefaults::standard().string(QLatin1String(kFeedURLKey));
    // Strict parsing leaves a mistyped address invalid instead of repairing it.
    configuration.feedUrl = QUrl(feed.value_or(QLatin1String(kDefaultFeedURL)).trimmed(), QUrl::StrictMode);
    configuration.currentVersion = BundleInfo::buildVersion(info);
    configuration.publicKey = info.value(QLatin1String(kPublicKeyInfoKey)).toString().toLatin1();
    return configuration;
}

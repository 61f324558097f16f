#pragma once
#include "app/updates/Updater.h"

#include <QObject>

class LocaleStore;
class UpdateAlerts;

// The updater as the program uses it: configured from the settings (feed
// address under "updateFeedURL", HTTPS) and the bundle information (running
// version, signing key), presented by UpdateAlerts, and started as soon as
// the event loop runs. Its outcomes are shown once presentIn() has been given
// the language store.
class StandardUpdaterController : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kFeedURLKey = "updateFeedURL";
    static constexpr const char* kDefaultFeedURL = "https://corvelle.app/appcast.xml";
    static constexpr const char* kPublicKeyInfoKey = "CorvelleUpdatePublicKey";

    explicit StandardUpdaterController(QObject* parent = nullptr);
    // With another configuration (tests: a key of their own).
    explicit StandardUpdaterController(Updater::ConfigurationSource source, QObject* parent = nullptr);

    void presentIn(LocaleStore& locale);
    Updater& updater() { return *m_updater; }
    // None until presentIn().
    UpdateAlerts* alerts() { return m_alerts; }

    static Updater::Configuration configurationFromSettings();

private:
    Updater* m_updater;
    UpdateAlerts* m_alerts = nullptr;
};

#pragma once
#include "app/updates/Updater.h"

#include <QObject>
#include <QPointer>

class LocaleStore;
#include <QMessageBox>

// Shows the outcomes of the updater to the user, in the interface language:
// the offer of a newer version (download, release notes, later), "up to
// date", the reason of a failure, and a verified download ready to open.
// A program without the key that signs releases offers the release's page
// instead of a download.
// Every alert is window-modal to nothing and returns at once: the interface
// never waits on it. Nothing is downloaded or opened but on a click here.
class UpdateAlerts : public QObject {
    Q_OBJECT
public:
    // Opening a verified download or a release-notes page.
    using Opener = std::function<bool(const QUrl&)>;

    UpdateAlerts(Updater& updater, LocaleStore& locale, QObject* parent = nullptr);
    void setOpener(Opener opener) { m_opener = std::move(opener); }

    // The alert on screen, if any (tests and screenshots).
    QMessageBox* currentAlert() const { return m_alert; }

    void showCheckOutcome(const Updater::CheckOutcome& outcome);
    void showDownloadOutcome(const Updater::DownloadOutcome& outcome);

private:
    void showReleasePageOffer(const Updater::CheckOutcome& outcome);
    QMessageBox* newAlert(const QString& title, const QString& text, bool warning);

    Updater& m_updater;
    LocaleStore& m_locale;
    Opener m_opener;
    QPointer<QMessageBox> m_alert;
};

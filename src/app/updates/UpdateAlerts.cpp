/*
 * Turns the updater's two outcome signals into message boxes and the user's clicks into downloads
 * or opened addresses. Each outcome picks its texts, gets a box from newAlert(), adds buttons and
 * calls open(), which returns at once; the answer comes later through buttonClicked. The handlers
 * therefore hold copies of what they need. The updater and the language store are kept by
 * reference and must outlive this object.
 */
#include "app/updates/UpdateAlerts.h"
#include "app/updates/UpdateTexts.h"
#include "i18n/LocaleStore.h"
#include "i18n/Tr.h"
#include "platform/Workspace.h"
#include "style/CorvelleIcon.h"

#include <QMessageBox>
#include <QPushButton>

UpdateAlerts::UpdateAlerts(Updater& updater, LocaleStore& locale, QObject* parent)
    : QObject(parent)
    , m_updater(updater)
    , m_locale(locale)
    , m_opener([](const QUrl& url) { return platform::Workspace::shared().openURL(url); })
{
    connect(&m_updater, &Updater::checkFinished, this, &UpdateAlerts::showCheckOutcome);
    connect(&m_updater, &Updater::downloadFinished, this, &UpdateAlerts::showDownloadOutcome);
}

QMessageBox* UpdateAlerts::newAlert(const QString& title, const QString& text, bool warning)
{
    // One alert at a time: a new outcome replaces the one on screen. The old box deletes itself on
    // closing, and m_alert, a QPointer, never dangles.
    if (m_alert)
        m_alert->close();
    auto* alert = new QMessageBox(warning ? QMessageBox::Warning : QMessageBox::NoIcon, QStringLiteral("Corvelle"), title);
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setObjectName(QStringLiteral("updateAlert"));
    alert->setInformativeText(text);
    if (!warning)
        alert->setIconPixmap(QPixmap::fromImage(CorvelleIcon::render(64, alert->devicePixelRatioF())));
    m_alert = alert;
    return alert;
}

void UpdateAlerts::showCheckOutcome(const Updater::CheckOutcome& outcome)
{
    using Kind = Updater::CheckOutcome::Kind;
    if (outcome.kind == Kind::failed) {
        // A failed outcome that names no reason is worded as unreachable.
        QMessageBox* alert = newAlert(m_locale.t(UpdateTexts::failedTitle),
                                      m_locale.t(UpdateTexts::failureMessage(outcome.failure.value_or(UpdateFailure::unreachable))),
                                      true);
        alert->addButton(m_locale.t(Tr::ok), QMessageBox::AcceptRole);
        alert->open();
        return;
    }
    // An outcome without an item counts as up to date, whatever its kind, so the item can be read
    // below.
    if (outcome.kind == Kind::upToDate || !outcome.item) {
        QMessageBox* alert = newAlert(m_locale.t(UpdateTexts::upToDateTitle),
                                      m_locale.t(UpdateTexts::upToDateMessage).arg(outcome.currentVersion), false);
        alert->addButton(m_locale.t(Tr::ok), QMessageBox::AcceptRole);
        alert->open();
        return;
    }
    // Copied because the outcome is only borrowed for this call, while the click comes after it
    // has returned.
    const AppcastItem item = *outcome.item;
    if (!outcome.canDownload) {
        showReleasePageOffer(outcome);
        return;
    }
    // Both versions are filled in by one arg() call, so a percent sign in the first is not taken
    // for a placeholder. With 1.4 offered and 1.3 running, the English text reads "Corvelle 1.4 is
    // available (you have version 1.3)".
    QMessageBox* alert = newAlert(m_locale.t(UpdateTexts::newerTitle),
                                  m_locale.t(UpdateTexts::newerMessage).arg(item.displayVersion(), outcome.currentVersion),
                                  false);
    QPushButton* download = alert->addButton(m_locale.t(UpdateTexts::downloadButton), QMessageBox::AcceptRole);
    // Stays null when the item has no release notes; the click handler tests for that before
    // comparing.
    QPushButton* notes = nullptr;
    if (!item.releaseNotes.isEmpty())
        notes = alert->addButton(m_locale.t(UpdateTexts::releaseNotesButton), QMessageBox::HelpRole);
    // Being the only button with the reject role, it is also what Escape and closing the window
    // stand for.
    alert->addButton(m_locale.t(UpdateTexts::laterButton), QMessageBox::RejectRole);
    alert->setDefaultButton(download);
    // Later matches neither branch, so the alert just closes. m_opener is read at the click, so an
    // opener set while the alert is open is the one used.
    connect(alert, &QMessageBox::buttonClicked, this, [this, item, download, notes](QAbstractButton* button) {
        if (button == download)
            m_updater.downloadUpdate(item);
        else if (notes && button == notes)
            m_opener(item.releaseNotes);
    });
    alert->open();
}

void UpdateAlerts::showReleasePageOffer(const Updater::CheckOutcome& outcome)
{
    // Without the maker's key nothing downloaded could be trusted: the user
    // gets the release from its page, as from any web page.
    const AppcastItem item = *outcome.item;
    QMessageBox* alert = newAlert(m_locale.t(UpdateTexts::newerTitle),
                                  m_locale.t(UpdateTexts::newerPageMessage).arg(item.displayVersion(), outcome.currentVersion),
                                  false);
    // Null when the item names no page; then Later is the only button and the handler opens
    // nothing.
    QPushButton* page = nullptr;
    if (!item.releaseNotes.isEmpty()) {
        page = alert->addButton(m_locale.t(UpdateTexts::releasePageButton), QMessageBox::AcceptRole);
        alert->setDefaultButton(page);
    }
    alert->addButton(m_locale.t(UpdateTexts::laterButton), QMessageBox::RejectRole);
    connect(alert, &QMessageBox::buttonClicked, this, [this, item, page](QAbstractButton* button) {
        if (page && button == page)
            m_opener(item.releaseNotes);
    });
    alert->open();
}

void UpdateAlerts::showDownloadOutcome(const Updater::DownloadOutcome& outcome)
{
    // Success needs both no failure and a file path. A missing path without a reason is reported
    // as notSaved.
    if (outcome.failure || outcome.filePath.isEmpty()) {
        QMessageBox* alert = newAlert(m_locale.t(UpdateTexts::downloadFailedTitle),
                                      m_locale.t(UpdateTexts::failureMessage(outcome.failure.value_or(UpdateFailure::notSaved))),
                                      true);
        alert->addButton(m_locale.t(Tr::ok), QMessageBox::AcceptRole);
        alert->open();
        return;
    }
    QMessageBox* alert = newAlert(m_locale.t(UpdateTexts::downloadedTitle),
                                  m_locale.t(UpdateTexts::downloadedMessage).arg(outcome.item.displayVersion()), false);
    QPushButton* open = alert->addButton(m_locale.t(UpdateTexts::openButton), QMessageBox::AcceptRole);
    alert->addButton(m_locale.t(UpdateTexts::laterButton), QMessageBox::RejectRole);
    const QString path = outcome.filePath;
    connect(alert, &QMessageBox::buttonClicked, this, [this, open, path](QAbstractButton* button) {
        // The opener takes URLs. fromLocalFile() also keeps characters such as # in the path from
        // being read as URL syntax.
        if (button == open)
            m_opener(QUrl::fromLocalFile(path));
    });
    alert->open();
}

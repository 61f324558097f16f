#pragma once
#include "i18n/Language.h"
#include "links/LinkDecision.h"
#include "model/AppFamily.h"
#include "model/QLRProfilesINI.h"
#include "platform/Workspace.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace platform {
class SerialQueue;
}
class ProfilesIniCache;
class RunningClones;
class BuildEnds;

// The one model object: families, selection, profile list, running sets,
// profile-app preparation and the link-choice state. Lives on the main thread;
// every observable field has its own change signal, and changed() fires for
// every change (the general "redraw" notification the views listen to).
class AppState : public QObject {
    Q_OBJECT
public:
    enum class ProfilesIssue { noFile, unreadable };

    // One profile of any family, as the tray menu lists it.
    struct ProfilDeMenu {
        AppFamily famille;
        QString nom;
        std::optional<int> pid;
        QString pseudo;
        QString emoji;
        std::optional<QImage> photo;
        std::optional<QColor> couleur;
    };
    struct FamilleDeMenu {
        AppFamily famille;
        QList<ProfilDeMenu> profils;
    };
    // Profile names of a family and the read status of its source (0 read, 1 no file, 2 unreadable).
    struct LectureProfils {
        QStringList noms;
        int statut = 0;
    };

    explicit AppState(QObject* parent = nullptr);
    ~AppState() override;

    static QColor defaultAvatarColor();

    // Observable fields.
    const QList<AppFamily>& families() const { return m_families; }
    const AppFamily& selectedFamily() const { return m_selectedFamily; }
    const QStringList& profiles() const { return m_profiles; }
    std::optional<ProfilesIssue> profilesIssue() const { return m_profilesIssue; }
    const QStringList& versions() const { return m_versions; }
    std::optional<QString> selectedProfile() const { return m_selectedProfile; }
    std::optional<QString> selectedVersion() const { return m_selectedVersion; }
    const QSet<QString>& generating() const { return m_generating; }
    const QSet<QString>& runningProfiles() const { return m_runningProfiles; }
    const QSet<QString>& officialRunningProfiles() const { return m_officialRunningProfiles; }
    const QMap<QString, int>& openProfiles() const { return m_openProfiles; }
    const QStringList& urlPickerProfiles() const { return m_urlPickerProfiles; }
    std::optional<QString> defaultLinkProfile() const { return m_defaultLinkProfile; }
    std::optional<QString> defaultLinkFamily() const { return m_defaultLinkFamily; }
    std::optional<QString> errorMessage() const { return m_errorMessage; }
    bool showOnlyOneProfileWarning() const { return m_showOnlyOneProfileWarning; }

    // Plain fields.
    std::optional<QString> pendingURL() const { return m_pendingURL; }
    std::optional<QString> pendingLinkFamily() const { return m_pendingLinkFamily; }
    const QHash<QString, QString>& lastSourceVersions() const { return m_lastSourceVersions; }
    bool alerteAccesEnCours() const { return m_alerteAccesEnCours; }
    platform::SerialQueue& cloneQueue() const { return *m_cloneQueue; }

    // Setters used by the views (selection, alerts).
    void setSelectedProfile(const std::optional<QString>& profile);
    void setSelectedVersion(const std::optional<QString>& version);
    void setErrorMessage(const std::optional<QString>& message);
    void setShowOnlyOneProfileWarning(bool show);

    // Discovery and selection.
    void reload();
    void selectFamily(const AppFamily& family);
    LectureProfils lireProfils(const AppFamily& family) const;
    QStringList appsInstallees(const AppFamily& family) const;
    // The interface language for texts the model builds itself: the stored one, French otherwise.
    Language langueCourante() const;

    // Appearance (profiles of the selected family).
    std::optional<QColor> color(const QString& profile) const;
    void setColor(const std::optional<QColor>& color, const QString& profile);
    QString emoji(const QString& profile) const;
    void setEmoji(const QString& emoji, const QString& profile);
    QString pseudo(const QString& profile) const;
    void setPseudo(const QString& pseudo, const QString& profile);
    std::optional<QImage> photo(const QString& profile) const;
    void setPhoto(const std::optional<QImage>& image, const QString& profile);
    void setPhotoFromURL(const QUrl& url, const QString& profile);
    void revealInFinder(const QString& profile);
    // Whether the profile is one the selected browser keeps in its own data
    // folder (listed from it, renamed and deleted only by the browser).
    bool isBrowsersOwnProfile(const QString& profile) const;

    // Launching with the official application.
    std::optional<QString> profileDirectory(const QString& profile, const std::optional<AppFamily>& family = {}) const;
    std::optional<QString> ownedProfileDir(const QString& profile, const std::optional<AppFamily>& family = {}) const;
    QString launchArgs(const QString& profile, const std::optional<AppFamily>& family = {}) const;
    void launchOfficialApp(const QString& profile, const QStringList& extraArguments = {});
    void stopOfficialApp(const QString& profile);
    void closeShortcut(const QString& profile);
    void openProfileManager();
    std::optional<QString> executablePath(const QString& version) const;

    // Running-profile detection.
    void refreshRunning();
    std::optional<platform::RunningApplication> runningClone(const QString& profile) const;
    std::optional<platform::RunningApplication> runningClone(const AppFamily& family, const QString& profile) const;
    QMap<QString, int> profilsOuverts(const AppFamily& family, const QStringList& names) const;
    QMap<QString, int> profilsOuverts(const AppFamily& family, const QStringList& names,
                                      const RunningClones& running) const;
    std::optional<platform::RunningApplication> instanceOuverte(const QString& profile) const;
    QList<FamilleDeMenu> profilsDeToutesLesFamilles() const;

    // Profile management.
    std::optional<QString> createProfile(const QString& name);
    std::optional<QString> renameProfile(const QString& profile, const QString& newName);
    std::optional<QString> deleteProfile(const QString& profile);

    // Profile apps.
    // The family's corner badge, "badge-<id>.png" among the program's resources.
    static std::optional<QString> badgePath(const AppFamily& family);
    void cleanupOrphans();
    QSet<QString> clesDesClones(const QSet<QString>& familyLabels) const;
    void preparerLesApps();
    void warm(const QString& profile, const std::optional<AppFamily>& family = {});
    void warmSoon(const QString& profile);
    void refreshClonesIfSourceUpdated();
    std::optional<QString> sourcePath(const AppFamily& family, const QString& profile) const;
    std::optional<QString> signatureSources(const AppFamily& family) const;
    static std::optional<QString> versionApp(const QString& bundlePath);
    // `shortcutArguments` (a link) go to the official application when the
    // profile app cannot be built and the profile is opened as a shortcut instead.
    void launch(const QString& profile, const QString& failureMessage, std::function<void(bool)> completion = {},
                const QStringList& shortcutArguments = {});
    // The version of the selected version's bundle, shown by the main window.
    std::optional<QString> sourceVersionString() const;
    // Shows the access alert modally and answers whether its first button was
    // chosen. The window layer installs it; without one the model only logs.
    using AccessAlertPresenter = std::function<bool(const QString& title, const QString& body,
                                                    const QString& openSettings, const QString& later)>;
    static void setAccessAlertPresenter(AccessAlertPresenter presenter);
    // Shortens the rebuild debounce, the access-check delay and the wait
    // before a failed build is tried again (tests).
    static void setCloneTimingForTesting(int warmDelayMs, int accessCheckDelayMs, int retryDelayMs = 60000);
    void verifierChargement(const QString& profile, const QString& clonePath);
    void accesRendu();
    void alerterAcces(const QString& profileDirectory, const QString& clonePath);
    void ouvrirReglagesAcces(const QString& profileDirectory, const QString& clonePath);

    // Link routing.
    void route(const QUrl& url);
    void openLink(const QString& url, const QString& profile);
    void chooseURLProfile(const QString& profile);
    void cancelURLPicker();
    bool isDefaultLinkProfile(const QString& profile) const;
    void setDefaultLinkProfile(const std::optional<QString>& profile);
    void ouvrirDansSafari(const QUrl& url);
    // Rules, clean-up and every open profile of every browser (links/).
    void route(const QUrl& url, const links::SourceApplication* source);
    // Whether a rule looks at the application a link came from (asking the desktop costs a little).
    bool linkRulesUseSource() const;
    links::RouteDecision decideLink(const QString& link, const links::SourceApplication* source = nullptr) const;
    void openLink(const QString& url, const QString& profile, bool privateWindow);
    // The choices of the link the panel shows (the first that waits), and its host.
    QList<links::LinkTarget> linkChoices() const;
    QString pendingLinkHost() const;
    int waitingLinkCount() const { return int(m_waitingLinks.size()); }
    // The panel's choice, maybe in a private window, maybe remembered for the
    // link's host as a rule placed first.
    void chooseLink(const links::LinkTarget& target, bool privateWindow, bool remember);
    // The user took the link elsewhere (copied it): it no longer waits.
    void takePendingLink();

signals:
    void changed();
    void familiesChanged();
    void selectedFamilyChanged();
    void profilesChanged();
    void profilesIssueChanged();
    void versionsChanged();
    void selectedProfileChanged();
    void selectedVersionChanged();
    void generatingChanged();
    void runningProfilesChanged();
    void officialRunningProfilesChanged();
    void openProfilesChanged();
    void urlPickerProfilesChanged();
    void defaultLinkProfileChanged();
    void defaultLinkFamilyChanged();
    void errorMessageChanged();
    void showOnlyOneProfileWarningChanged();

private:
    // Removes the profile's app now, and again once the builds already queued
    // have run: one of them may be writing it back under the old name.
    void removeProfileApp(const QString& profile);
    template <typename T, typename Signal>
    void assign(T& field, const T& value, Signal signal)
    {
        if (field == value)
            return;
        field = value;
        emit(this->*signal)();
        emit changed();
    }
    // Tells every observer to redraw although no observable field changed.
    void notifyObservers() { emit changed(); }
    void migrateSettingsFromPredecessor();
    void migrateDataFolder();
    void installObservers();
    void setGenerating(const QSet<QString>& generating);
    void finishGenerating(const QString& profile);
    // Queues the build; its end leaves `generating` with the next batch of ends.
    void queueBuildEndingInBatch(std::function<void()> build, const QString& profile);
    void finishGeneratingBatch();
    // After a background build of the profile app: a failed one is tried
    // again a little later, a few times, while the previous app stays.
    void noteBuildEnded(const QString& profile, const AppFamily& family, bool built);
    void setUrlPickerProfiles(const QStringList& profiles);
    struct WaitingLink {
        QString link;
        QString host;
        std::optional<QString> family;
        QList<links::LinkTarget> choices;
    };
    // Shows the first link that waits, or closes the panel when none does.
    void showWaitingLink();
    void selectFamilyById(const QString& id);
    void setFamilies(const QList<AppFamily>& families);
    void setSelectedFamilyField(const AppFamily& family);
    // The profiles.ini of a family, read again only when the file changed.
    QLRProfilesINI::Contents profilesIniOf(const AppFamily& family) const;

    QList<AppFamily> m_families;
    AppFamily m_selectedFamily;
    QStringList m_profiles;
    std::optional<ProfilesIssue> m_profilesIssue;
    QStringList m_versions;
    std::optional<QString> m_selectedProfile;
    std::optional<QString> m_selectedVersion;
    QSet<QString> m_generating;
    QSet<QString> m_runningProfiles;
    QSet<QString> m_officialRunningProfiles;
    QMap<QString, int> m_openProfiles;
    QStringList m_urlPickerProfiles;
    std::optional<QString> m_pendingURL;
    std::optional<QString> m_pendingLinkFamily;
    QList<WaitingLink> m_waitingLinks;
    std::optional<QString> m_defaultLinkProfile;
    std::optional<QString> m_defaultLinkFamily;
    std::optional<QString> m_errorMessage;
    bool m_showOnlyOneProfileWarning = false;
    std::unique_ptr<platform::SerialQueue> m_cloneQueue;
    std::shared_ptr<BuildEnds> m_buildEnds;
    QTimer* m_warmDebounce = nullptr;
    std::optional<QString> m_warmPending;
    QHash<QString, platform::RunningApplication> m_officialApps;
    QHash<QString, QString> m_lastSourceVersions;
    bool m_alerteAccesEnCours = false;
    mutable std::unique_ptr<ProfilesIniCache> m_profilesIni;
    QHash<QString, int> m_failedBuilds; // storage key → failed builds in a row
};

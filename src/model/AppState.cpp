/*
 * Builds the model's starting state and keeps the selected family, its profiles and its installed
 * versions in step with the disk. The constructor brings old data over first, then chooses a
 * family, reloads it and restores the last choices, since each stage reads what the previous one
 * prepared. Later family changes go through selectFamily, which clears the old choices and calls
 * reload. Workspace signals refresh the running state or the clones. Setters hand the new value
 * and its change signal to assign.
 */
#include "model/AppState.h"
#include "model/BrowserOwnProfiles.h"
#include "clones/BuildEnds.h"
#include "clones/QLRCloneBuilder.h"
#include "model/ProfileSorting.h"
#include "model/ProfilesIniCache.h"
#include "model/ProfilesAccess.h"
#include "model/QLR.h"
#include "model/QLRProfilesINI.h"
#include "platform/DirectoryEnumerator.h"
#include "platform/Paths.h"
#include "platform/ResolvedPath.h"
#include "platform/SerialQueue.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QPointer>

namespace {

platform::UserDefaults& settings()
{
    return platform::UserDefaults::standard();
}

// The keys copied once from the predecessor's settings domain.
const char* const kMigratedKeys[] = {"profileColors", "profileEmojis", "profilePseudos", "language",
                                     "lastFamily", "lastProfile", "lastVersion"};

} // namespace

AppState::AppState(QObject* parent)
    : QObject(parent)
    , m_selectedFamily(AppFamilies::all().first())
{
    // 1. Initial values, the default-link settings and the clone queue.
    m_defaultLinkProfile = settings().string(QStringLiteral("defaultLinkProfile"));
    // The two default-link keys are not among the migrated ones, so reading them before the
    // migration misses nothing.
    m_defaultLinkFamily = settings().string(QStringLiteral("defaultLinkFamily"));
    m_cloneQueue = std::make_unique<platform::SerialQueue>(QStringLiteral("com.corvelle.app.clones"));
    m_buildEnds = std::make_shared<BuildEnds>();

    // 2-4. What earlier versions left behind.
    migrateSettingsFromPredecessor();
    // Has to come before the first reload(), which looks for profile folders under the new
    // location.
    migrateDataFolder();
    QLRCloneBuilder::migrateLegacyClonesDirectory();

    // 5-6. Installed families and the last selection.
    QList<AppFamily> installed = AppFamilies::available();
    // The list must never be empty, because first() is called on it just below.
    if (installed.isEmpty())
        installed = {AppFamilies::all().first()};
    setFamilies(installed);
    const auto lastFamily = settings().string(QStringLiteral("lastFamily"));
    // The first installed family stays selected when nothing was saved or when the saved one is no
    // longer installed.
    AppFamily selected = m_families.first();
    if (lastFamily) {
        for (const AppFamily& family : m_families)
            if (family.id == *lastFamily)
                selected = family;
    }
    setSelectedFamilyField(selected);

    // 7-9.
    reload();
    // reload() has already chosen the first version and profile. The saved ones replace them only
    // if they still exist in the lists just read.
    if (const auto lastVersion = settings().string(QStringLiteral("lastVersion")); lastVersion && m_versions.contains(*lastVersion))
        setSelectedVersion(*lastVersion);
    if (const auto lastProfile = settings().string(QStringLiteral("lastProfile")); lastProfile && m_profiles.contains(*lastProfile))
        setSelectedProfile(*lastProfile);

    // 10-13.
    installObservers();
    cleanupOrphans();
    m_lastSourceVersions.insert(m_selectedFamily.id, signatureSources(m_selectedFamily).value_or(QString()));
    preparerLesApps();

    // 14.
    if (m_profiles.size() < 2)
        setShowOnlyOneProfileWarning(true);
}

AppState::~AppState()
{
    // Let queued clone work finish before the queue goes; its results are
    // dropped because they are guarded by a QPointer to this object.
    m_cloneQueue.reset();
}

QColor AppState::defaultAvatarColor()
{
    static const QColor color = QColor::fromRgbF(0.55f, 0.56f, 0.60f, 1.0f);
    return color;
}

void AppState::migrateSettingsFromPredecessor()
{
    // An existing colour dictionary means these settings already hold values of their own, which
    // the copy would overwrite.
    if (settings().dictionary(QStringLiteral("profileColors")))
        return;
    const platform::UserDefaults previous(QStringLiteral("com.Halvane.Quillmere"));
    if (!previous.exists())
        return;
    for (const char* key : kMigratedKeys) {
        // A key the old settings never had comes back invalid and is skipped, so the usual default
        // still applies to it.
        const QVariant value = previous.value(QString::fromLatin1(key));
        if (value.isValid())
            settings().setValue(QString::fromLatin1(key), value);
    }
}

void AppState::migrateDataFolder()
{
    // The folder moves only while the new one does not exist. When both are present, neither is
    // touched and nothing is merged.
    const QString support = platform::applicationSupportDirectory();
    const QString old = support + QStringLiteral("/Tessaly");
    const QString current = support + QStringLiteral("/Corvelle");
    if (platform::fileExists(old) && !platform::fileExists(current))
        QDir().rename(old, current); // a failed move is ignored
}

void AppState::installObservers()
{
    // Passing this as the context object makes Qt drop the connections when the model is
    // destroyed; the lambdas also test a QPointer before using it.
    auto& workspace = platform::Workspace::shared();
    QPointer<AppState> weak(this);
    connect(&workspace, &platform::Workspace::didLaunchApplication, this, [weak](const platform::RunningApplication&) {
        if (weak)
            weak->refreshRunning();
    });
    connect(&workspace, &platform::Workspace::didTerminateApplication, this, [weak](const platform::RunningApplication&) {
        if (weak)
            weak->refreshRunning();
    });
    // A browser locks its profile folder a moment after its launch is announced.
    connect(&workspace, &platform::Workspace::didSettleApplication, this, [weak](const platform::RunningApplication&) {
        if (weak)
            weak->refreshRunning();
    });
    for (const auto signal : {&platform::Workspace::applicationDidBecomeActive, &platform::Workspace::installedApplicationsChanged})
        connect(&workspace, signal, this, [weak] {
            if (weak)
                weak->refreshClonesIfSourceUpdated();
        });
    // A second handler for the same signal, connected later and so called after the running state
    // is refreshed. It reacts only to applications that ran from inside the clones folder. The
    // added slash keeps a sibling folder from matching: "/x/clones-old/A.app" does not start with
    // "/x/clones/".
    connect(&workspace, &platform::Workspace::didTerminateApplication, this,
            [weak](const platform::RunningApplication& app) {
                // The quitting process's path is resolved, the clones folder maybe not.
                if (weak && !app.bundlePath.isEmpty()
                    && platform::resolvedPath(app.bundlePath)
                           .startsWith(platform::resolvedPath(QLRCloneBuilder::clonesDirectory()) + QLatin1Char('/')))
                    weak->refreshClonesIfSourceUpdated();
            });
}

void AppState::reload()
{
    const LectureProfils lecture = lireProfils(m_selectedFamily);
    std::optional<ProfilesIssue> issue;
    // Only gecko families can report an issue. For the others, a missing folder simply means that
    // no profile exists yet.
    if (m_selectedFamily.engine == ProfileEngine::gecko) {
        if (lecture.statut == QLRProfilesReadStatusUnreadable)
            issue = ProfilesIssue::unreadable;
        else if (lecture.statut == QLRProfilesReadStatusNoFile)
            issue = ProfilesIssue::noFile;
    }
    assign(m_profilesIssue, issue, &AppState::profilesIssueChanged);
    assign(m_profiles, lecture.noms, &AppState::profilesChanged);
    assign(m_versions, appsInstallees(m_selectedFamily), &AppState::versionsChanged);
    // These checks use the lists assigned just above, so they must follow them. A choice still in
    // its list is kept; otherwise the first entry is taken, or none if the list is empty. With "c"
    // selected and profiles "a" and "b", the choice becomes "a".
    if (!m_selectedVersion || !m_versions.contains(*m_selectedVersion))
        setSelectedVersion(m_versions.isEmpty() ? std::nullopt : std::optional<QString>(m_versions.first()));
    if (!m_selectedProfile || !m_profiles.contains(*m_selectedProfile))
        setSelectedProfile(m_profiles.isEmpty() ? std::nullopt : std::optional<QString>(m_profiles.first()));
    refreshRunning();
}

// Collects a family's profile names from disk without changing the selection. Data-folder families
// combine the subfolders of our own root with the profiles the browser keeps itself, and leave the
// status at its default; gecko families take both names and status from profiles.ini.
AppState::LectureProfils AppState::lireProfils(const AppFamily& family) const
{
    LectureProfils lecture;
    if (family.engine == ProfileEngine::userDataDir) {
        const QString root = family.userDataRoot();
        if (const auto entries = platform::contentsOfDirectory(root)) {
            // Hidden entries and plain files are not profiles. For the rest, the folder name is
            // the profile name.
            for (const QString& name : *entries)
                if (!name.startsWith(QLatin1Char('.')) && platform::isDirectory(root + QLatin1Char('/') + name))
                    lecture.noms.append(name);
        }
        // The profiles the browser keeps in its own data folder, beside ours.
        for (const BrowserOwnProfiles::Profile& own : BrowserOwnProfiles::list(family, lecture.noms))
            lecture.noms.append(own.name);
    } else {
        // The grant must cover the read and be released afterwards, so a return added between the
        // two calls would leave it open. The contents are held by value and outlive the release.
        const auto grant = ProfilesAccess::ouvrir(family.id);
        const QLRProfilesINI::Contents contents = profilesIniOf(family);
        lecture.noms = contents.names;
        lecture.statut = contents.status;
        ProfilesAccess::relacher(grant);
    }
    // Sorting both kinds here makes the order independent of the disk's, and decides which profile
    // reload() falls back to.
    lecture.noms = sortedNames(lecture.noms);
    return lecture;
}

QLRProfilesINI::Contents AppState::profilesIniOf(const AppFamily& family) const
{
    // The cache is created on first need, from a const method and without a lock, so calls must
    // not come from several threads at once.
    if (!m_profilesIni)
        m_profilesIni = std::make_unique<ProfilesIniCache>();
    return m_profilesIni->contentsAtPath(family.profilesIniPath());
}

QStringList AppState::appsInstallees(const AppFamily& family) const
{
    return sortedNames(QLR::installedAppNamesMatchingPrefixes(family.prefixes));
}

void AppState::selectFamily(const AppFamily& family)
{
    // Choosing the current family again does nothing, not even a re-read; reload() is the way to
    // refresh it.
    if (family.id == m_selectedFamily.id)
        return;
    setSelectedFamilyField(family);
    settings().setValue(QStringLiteral("lastFamily"), family.id);
    // Clearing both choices before the reload stops them from carrying over. If both families had
    // a profile named "default", it would pass reload()'s membership test and stay selected
    // instead of the new family's first profile.
    setSelectedProfile(std::nullopt);
    setSelectedVersion(std::nullopt);
    reload();
    for (const QString& name : m_profiles)
        if (color(name))
            warm(name);
}

// Reads the setting on each call, so a language change needs no notification here. A value that is
// not recognised gives French.
Language AppState::langueCourante() const
{
    return Languages::fromRawValue(settings().string(QStringLiteral("language")).value_or(QString()))
        .value_or(Language::fr);
}

// Does not check that the name is in m_profiles; callers do that first, as reload() and the
// constructor do. No value means no selection.
void AppState::setSelectedProfile(const std::optional<QString>& profile)
{
    assign(m_selectedProfile, profile, &AppState::selectedProfileChanged);
}

void AppState::setSelectedVersion(const std::optional<QString>& version)
{
    assign(m_selectedVersion, version, &AppState::selectedVersionChanged);
}

void AppState::setErrorMessage(const std::optional<QString>& message)
{
    assign(m_errorMessage, message, &AppState::errorMessageChanged);
}

void AppState::setShowOnlyOneProfileWarning(bool show)
{
    assign(m_showOnlyOneProfileWarning, show, &AppState::showOnlyOneProfileWarningChanged);
}

// Replaces the whole set, so adding or removing one entry means passing a changed copy of the
// current set.
void AppState::setGenerating(const QSet<QString>& generating)
{
    assign(m_generating, generating, &AppState::generatingChanged);
}

void AppState::setUrlPickerProfiles(const QStringList& profiles)
{
    assign(m_urlPickerProfiles, profiles, &AppState::urlPickerProfilesChanged);
}

void AppState::setFamilies(const QList<AppFamily>& families)
{
    assign(m_families, families, &AppState::familiesChanged);
}

// Changes the family alone. The profiles, versions and choices still describe the previous one
// until reload() runs, so a caller must follow with it, as the constructor and selectFamily do.
void AppState::setSelectedFamilyField(const AppFamily& family)
{
    assign(m_selectedFamily, family, &AppState::selectedFamilyChanged);
}

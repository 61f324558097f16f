/*
 * Builds, refreshes, launches and clears away the per-profile apps made from the installed
 * browsers. Settings are read on the main thread into a BuildInputs value, the build runs on
 * m_cloneQueue, and its result comes back as a queued call on the AppState, guarded by a QPointer.
 * m_generating names the selected family's profiles with a pending build: a name goes in before
 * the build is queued and comes out through m_buildEnds in batches, or singly after a launch.
 * m_lastSourceVersions keeps each family's last handled source signature, so that a refresh passes
 * over families whose sources have not changed.
 */
#include "clones/BuildEnds.h"
#include "clones/QLRCloneBuilder.h"
#include "platform/UserDefaults.h"
#include "i18n/Tr.h"
#include "model/AppState.h"
#include "model/ProfilesAccess.h"
#include "model/QLR.h"
#include "model/QLRProfileColors.h"
#include "model/RunningClones.h"
#include "platform/DirectoryEnumerator.h"
#include "platform/FileOperations.h"
#include "platform/Log.h"
#include "platform/PropertyList.h"
#include "platform/SerialQueue.h"
#include "platform/SystemTexts.h"
#include "platform/Workspace.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

// The delay between the last appearance change and the rebuild it asks for.
int g_warmDelayMs = 1000;
// How long a Gecko profile app gets to take its profile lock.
int g_accessCheckDelayMs = 8000;
// A failed background build (a full disk) is tried again after this, a few times.
int g_retryDelayMs = 60000;
// Counts the first build too: failures 1, 2 and 3 each arm a retry, and the 4th ends the series.
constexpr int kBuildAttempts = 4;
AppState::AccessAlertPresenter g_accessAlertPresenter;

const QString kAccessSettingsURL = QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles");

// Everything one build needs, copied on the main thread and handed to the clone queue.
struct BuildInputs {
    QString source;
    QString label;
    QString profile;
    // No value when the profile has no pseudo; the emoji and the two picture paths below use an
    // empty string for the same purpose.
    std::optional<QString> banner;
    QColor color;
    QString emoji;
    QString photoPath;
    QString badgePath;
    QString launchArgs;

    // Runs on the clone queue, so it reads nothing but its own fields and never touches the
    // AppState. No value means that the build failed, which is logged here; callers need only act
    // on it.
    std::optional<QString> build() const
    {
        Error error;
        const auto built = QLRCloneBuilder::cloneForSourceApp(source, label, profile, banner, color, emoji, photoPath,
                                                              badgePath, launchArgs, &error);
        if (!built)
            platform::log(QStringLiteral("App profil « %1 – %2 » non reconstruite : %3 ; l'app précédente reste en "
                                         "place, tenue pour périmée, et sera reconstruite plus tard")
                              .arg(label, profile, error.message));
        return built;
    }
};

// Reads the Info.plist of any bundle, a source application as well as a profile app. Gives nothing
// when the file cannot be read or its root is not a dictionary, so callers may go straight to the
// keys.
std::optional<QVariantMap> cloneInfo(const QString& clonePath)
{
    const auto plist = platform::readPropertyListFile(clonePath + QStringLiteral("/Contents/Info.plist"));
    if (!plist || plist->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return plist->toMap();
}

} // namespace

// The warm and retry delays are read when their timer starts, so a timer already running keeps its
// old delay. The access delay is read again at each poll.
void AppState::setCloneTimingForTesting(int warmDelayMs, int accessCheckDelayMs, int retryDelayMs)
{
    g_warmDelayMs = warmDelayMs;
    g_accessCheckDelayMs = accessCheckDelayMs;
    g_retryDelayMs = retryDelayMs;
}

// Counts the failed builds in a row for one profile of one family; a success clears the count.
// Must run on the AppState's thread, as it changes m_failedBuilds and starts a timer.
void AppState::noteBuildEnded(const QString& profile, const AppFamily& family, bool built)
{
    const QString key = family.storageKey(profile);
    if (built) {
        m_failedBuilds.remove(key);
        return;
    }
    // A key not yet in the map starts at zero, so the first failure gives 1.
    const int failures = ++m_failedBuilds[key];
    if (failures >= kBuildAttempts) {
        platform::log(QStringLiteral("App profil « %1 – %2 » : %3 échecs, nouvel essai au prochain changement ou lancement")
                          .arg(family.label, profile)
                          .arg(failures));
        // Dropping the count gives the next change a full set of attempts again.
        m_failedBuilds.remove(key);
        return;
    }
    // The retry goes through warm(), which gathers the inputs afresh and so builds with the
    // settings of that moment. With `this` as context, the timer's call is dropped if the AppState
    // is destroyed first.
    QTimer::singleShot(g_retryDelayMs, this, [this, profile, family] { warm(profile, family); });
}

void AppState::setAccessAlertPresenter(AccessAlertPresenter presenter)
{
    g_accessAlertPresenter = std::move(presenter);
}

std::optional<QString> AppState::versionApp(const QString& bundlePath)
{
    const auto info = cloneInfo(bundlePath);
    if (!info)
        return std::nullopt;
    const QVariant version = info->value(QStringLiteral("CFBundleShortVersionString"));
    if (version.typeId() != QMetaType::QString)
        return std::nullopt;
    return version.toString();
}

std::optional<QString> AppState::sourceVersionString() const
{
    if (!m_selectedVersion)
        return std::nullopt;
    return versionApp(QLR::getFirefoxPath(*m_selectedVersion));
}

// Sums up a family's installed applications in one string, which is only ever compared for
// equality. Applications A at 1.0 and B with an unreadable version give "A 1.0, B ? (a, b)", where
// a and b are their icon stamps. No value when nothing is installed.
std::optional<QString> AppState::signatureSources(const AppFamily& family) const
{
    const QStringList names = appsInstallees(family);
    if (names.isEmpty())
        return std::nullopt;
    // Each application's name and version, and after them what each icon
    // file looks like: a new source icon is an update the profile apps follow.
    QStringList parts, icons;
    for (const QString& name : names) {
        const QString bundle = QLR::getFirefoxPath(name);
        parts.append(name + QLatin1Char(' ') + versionApp(bundle).value_or(QStringLiteral("?")));
        icons.append(QLRCloneBuilder::sourceIconStamp(bundle));
    }
    return parts.join(QStringLiteral(", ")) + QStringLiteral(" (") + icons.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// The selected family uses the version chosen by the user. Another family has no such choice here,
// so its profile app keeps the source it was built from, or else takes the first installed
// application.
std::optional<QString> AppState::sourcePath(const AppFamily& family, const QString& profile) const
{
    if (family.id == m_selectedFamily.id) {
        if (!m_selectedVersion)
            return std::nullopt;
        return QLR::getFirefoxPath(*m_selectedVersion);
    }
    if (const auto info = cloneInfo(QLRCloneBuilder::clonePathForAppLabel(family.label, profile))) {
        const QVariant recorded = info->value(QStringLiteral("QLRSourcePath"));
        // The recorded application may have been moved or deleted since the build; the installed
        // ones are then tried instead.
        if (recorded.typeId() == QMetaType::QString && platform::fileExists(recorded.toString()))
            return recorded.toString();
    }
    const QStringList installed = appsInstallees(family);
    if (installed.isEmpty())
        return std::nullopt;
    return QLR::getFirefoxPath(installed.first());
}

namespace {

// Reads every setting of the profile at once, so that a change made while the build waits in the
// queue cannot mix old and new values. The fallback colour serves only profiles with no stored
// colour.
BuildInputs gatherInputs(const AppState& state, const AppFamily& family, const QString& profile, const QString& source,
                         const QColor& fallbackColor)
{
    const QString key = family.storageKey(profile);
    BuildInputs in;
    in.source = source;
    in.label = family.label;
    in.profile = profile;
    in.banner = QLRProfileColors::pseudoForProfile(key);
    in.color = QLRProfileColors::colorForProfile(key).value_or(fallbackColor);
    in.emoji = QLRProfileColors::emojiForProfile(key).value_or(QString());
    in.photoPath = QLRProfileColors::hasPhotoForProfile(key) ? QLRProfileColors::photoPathForProfile(key) : QString();
    in.badgePath = AppState::badgePath(family).value_or(QString());
    in.launchArgs = state.launchArgs(profile, family);
    return in;
}

} // namespace

// Queues a build for every profile of the selected family, including those without a stored
// colour, which warm() passes over; they get the default avatar colour.
void AppState::preparerLesApps()
{
    if (!m_selectedVersion)
        return;
    const QString source = QLR::getFirefoxPath(*m_selectedVersion);
    // Every profile enters `generating` at once, before its build is queued:
    // one change however many profiles there are.
    std::vector<BuildInputs> builds;
    builds.reserve(size_t(m_profiles.size()));
    QSet<QString> generating = m_generating;
    for (const QString& profile : m_profiles) {
        builds.push_back(gatherInputs(*this, m_selectedFamily, profile, source, defaultAvatarColor()));
        generating.insert(profile);
    }
    setGenerating(generating);
    // The result of build() is not passed to noteBuildEnded(), so a failure here is logged but
    // starts no timed retry.
    for (const BuildInputs& inputs : builds)
        queueBuildEndingInBatch([inputs] { inputs.build(); }, inputs.profile);
}

// Runs the build on the clone queue, then notes its end in m_buildEnds. m_buildEnds is captured
// here, on the calling thread, so that the queue need not reach through an AppState that may be
// gone.
void AppState::queueBuildEndingInBatch(std::function<void()> build, const QString& profile)
{
    QPointer<AppState> weak(this);
    m_cloneQueue->async([build = std::move(build), profile, weak, ends = m_buildEnds] {
        build();
        // Only the first end since the last take() posts a call. If three builds end before the
        // main thread gets its turn, one call is posted and its take() returns all three profiles.
        if (ends->note(profile))
            QMetaObject::invokeMethod(
                weak, [weak] {
                    if (weak)
                        weak->finishGeneratingBatch();
                },
                Qt::QueuedConnection);
    });
}

// Has to call take() each time it is posted: until the list is emptied, note() returns false and
// no further call would come. All the profiles taken leave `generating` in a single change.
void AppState::finishGeneratingBatch()
{
    QSet<QString> generating = m_generating;
    for (const QString& profile : m_buildEnds->take())
        generating.remove(profile);
    setGenerating(generating);
}

// Rebuilds one profile's app in the background, for the selected family when none is given. Does
// nothing for a profile without a stored colour or without a source application.
void AppState::warm(const QString& profile, const std::optional<AppFamily>& given)
{
    const AppFamily family = given.value_or(m_selectedFamily);
    const bool isSelected = family.id == m_selectedFamily.id;
    const auto colour = QLRProfileColors::colorForProfile(family.storageKey(profile));
    if (!colour)
        return;
    const auto source = sourcePath(family, profile);
    if (!source)
        return;
    if (isSelected && m_generating.contains(profile))
        return; // a build of it is queued or running
    const BuildInputs inputs = gatherInputs(*this, family, profile, *source, *colour);
    QPointer<AppState> weak(this);
    // The build's outcome goes back to the AppState's thread, where noteBuildEnded() counts it and
    // may arm a retry.
    auto buildAndNote = [inputs, weak, family] {
        const bool built = inputs.build().has_value();
        QMetaObject::invokeMethod(
            weak,
            [weak, profile = inputs.profile, family, built] {
                if (weak)
                    weak->noteBuildEnded(profile, family, built);
            },
            Qt::QueuedConnection);
    };
    // The set holds bare profile names, so a profile of another family would be mistaken for one
    // of the same name in the selected family.
    if (!isSelected) { // `generating` follows the selected family only
        m_cloneQueue->async(buildAndNote);
        return;
    }
    QSet<QString> generating = m_generating;
    generating.insert(profile);
    setGenerating(generating);
    queueBuildEndingInBatch(buildAndNote, profile);
}

// The counterpart for launch(), which handles its own build's end and does not go through
// m_buildEnds.
void AppState::finishGenerating(const QString& profile)
{
    QSet<QString> generating = m_generating;
    generating.remove(profile);
    setGenerating(generating);
}

void AppState::warmSoon(const QString& profile)
{
    // One pending request for all profiles: a newer change replaces it.
    if (!m_warmDebounce) {
        m_warmDebounce = new QTimer(this);
        m_warmDebounce->setSingleShot(true);
        connect(m_warmDebounce, &QTimer::timeout, this, [this] {
            if (m_warmPending)
                warm(*m_warmPending);
        });
    }
    m_warmPending = profile;
    // Starting a running timer restarts it. With a delay of 1000 ms, changes at 0, 300 and 700 ms
    // lead to one rebuild, at 1700 ms.
    m_warmDebounce->start(g_warmDelayMs);
}

// Compares each family's signature with the last one recorded and, where it differs, warms the
// profile apps that are not running. A running app is only examined: if it is out of date, the
// signature stays unrecorded and the next call looks at the family again.
void AppState::refreshClonesIfSourceUpdated()
{
    for (const AppFamily& family : m_families) {
        const auto signature = signatureSources(family);
        if (!signature)
            continue;
        if (m_lastSourceVersions.value(family.id) == *signature && m_lastSourceVersions.contains(family.id))
            continue;

        // Opened before the profiles are read and given back after the loop. The loop must
        // therefore leave a profile with `continue`, never `return`, or relacher() would be
        // missed.
        const auto grant = ProfilesAccess::ouvrir(family.id);
        const QStringList names = lireProfils(family).noms;
        bool allUpToDate = true;
        for (const QString& profile : names) {
            // The same condition as in warm(): such a profile is not followed here.
            if (!QLRProfileColors::colorForProfile(family.storageKey(profile)))
                continue;
            if (const auto running = runningClone(family, profile)) {
                const auto info = cloneInfo(running->bundlePath);
                const auto source = sourcePath(family, profile);
                if (!info || !source)
                    continue;
                const QVariant recordedPath = info->value(QStringLiteral("QLRSourcePath"));
                const QVariant recordedVersion = info->value(QStringLiteral("QLRSourceVersion"));
                const auto currentVersion = versionApp(*source);
                // An unreadable version is no value on either side, and two missing values compare
                // equal. An app recorded at 1.0 whose source is now 1.1 is stale.
                const std::optional<QString> cloneVersion = recordedVersion.typeId() == QMetaType::QString
                    ? std::optional<QString>(recordedVersion.toString()) : std::nullopt;
                const bool stale = recordedPath.typeId() != QMetaType::QString || recordedPath.toString() != *source
                    || cloneVersion != currentVersion
                    || info->value(QStringLiteral("QLRSourceIcon")).toString() != QLRCloneBuilder::sourceIconStamp(*source);
                if (stale)
                    allUpToDate = false;
            } else {
                warm(profile, family);
            }
        }
        ProfilesAccess::relacher(grant);
        // Builds just queued by warm() do not hold the signature back; their failures are retried
        // through noteBuildEnded(). Only a stale running app does, until a later call finds it
        // closed and warms it.
        if (allUpToDate)
            m_lastSourceVersions.insert(family.id, *signature);
    }
}

// Brings forward the profile's open instance if there is one; otherwise builds the app and opens
// it once built. The completion gets true in both cases, and false when no version is selected or
// the build fails.
void AppState::launch(const QString& profile, const QString& failureMessage, std::function<void(bool)> completion,
                      const QStringList& shortcutArguments)
{
    // Calling an empty std::function throws, so a caller that passes no completion is covered
    // here.
    auto complete = [completion](bool opened) {
        if (completion)
            completion(opened);
    };
    if (!m_selectedVersion) {
        complete(false);
        return;
    }
    auto& settings = platform::UserDefaults::standard();
    settings.setValue(QStringLiteral("lastProfile"), profile);
    settings.setValue(QStringLiteral("lastVersion"), *m_selectedVersion);

    // Tested before the build, so an app in use is not rebuilt by a second launch.
    if (const auto open = instanceOuverte(profile)) {
        open->activate();
        complete(true);
        return;
    }

    const BuildInputs inputs = gatherInputs(*this, m_selectedFamily, profile, QLR::getFirefoxPath(*m_selectedVersion),
                                            defaultAvatarColor());
    QSet<QString> generating = m_generating;
    generating.insert(profile);
    setGenerating(generating);

    QPointer<AppState> weak(this);
    m_cloneQueue->async([inputs, weak, failureMessage, complete, shortcutArguments] {
        const std::optional<QString> clonePath = inputs.build();
        QMetaObject::invokeMethod(
            weak,
            [weak, clonePath, failureMessage, complete, shortcutArguments, profile = inputs.profile] {
                if (!weak)
                    return;
                // Comes first, so that the profile leaves `generating` whether the build succeeded
                // or failed.
                weak->finishGenerating(profile);
                if (clonePath) {
                    QLR::launchCloneApp(*clonePath);
                    weak->verifierChargement(profile, *clonePath);
                } else {
                    // Without a profile app the browser itself is started on the profile, with the
                    // shortcut's arguments. The completion still receives false, since it reports
                    // on the profile app.
                    weak->setErrorMessage(failureMessage);
                    if (!shortcutArguments.isEmpty())
                        platform::log(QStringLiteral("app de profil de « %1 » impossible à construire : le lien part avec le "
                                                     "lancement direct du profil")
                                          .arg(profile));
                    weak->launchOfficialApp(profile, shortcutArguments);
                }
                complete(clonePath.has_value());
            },
            Qt::QueuedConnection);
    });
}

// After a launch, checks that the browser could take its profile. The sign is the lock in the
// profile directory, which is looked for only with Gecko. The alert needs two things: no lock seen
// during the whole delay, and the app still running at its end.
void AppState::verifierChargement(const QString& profile, const QString& clonePath)
{
    if (m_selectedFamily.engine != ProfileEngine::gecko)
        return;
    const auto directory = profileDirectory(profile);
    if (!directory)
        return;
    // The lock is watched over the whole delay, not read once at its end: a
    // browser quit within the delay releases its lock a while before its
    // process ends, and must not pass for one refused its profile.
    const int pollMs = std::clamp(g_accessCheckDelayMs / 8, 10, 500);
    const auto started = std::make_shared<QElapsedTimer>();
    started->start();
    // The function holds only a weak pointer to itself, as a strong one would form a cycle and
    // never be freed. The pending timer's strong copy keeps it alive from one poll to the next,
    // and it goes when no further poll is set.
    const auto poll = std::make_shared<std::function<void()>>();
    *poll = [weak = QPointer<AppState>(this), directory = *directory, clonePath, started, pollMs,
             next = std::weak_ptr<std::function<void()>>(poll)] {
        if (!weak || QLR::lockHolderForProfileDirectory(directory) > 0)
            return;
        if (started->elapsed() < g_accessCheckDelayMs) {
            if (const auto again = next.lock())
                QTimer::singleShot(pollMs, weak, [again] { (*again)(); });
            return;
        }
        // A profile app refused its profile still runs and says so; one that
        // was closed (or ended) before the check tells nothing about access.
        if (!RunningClones::now().find(clonePath))
            return;
        weak->alerterAcces(directory, clonePath);
    };
    QTimer::singleShot(pollMs, this, [poll] { (*poll)(); });
}

// Shows one alert at a time: apps refused while it is open do not add another. Without a presenter
// the refusal is only logged.
void AppState::alerterAcces(const QString& profileDirectory, const QString& clonePath)
{
    if (m_alerteAccesEnCours)
        return;
    m_alerteAccesEnCours = true;
    QPointer<AppState> weak(this);
    const Language language = langueCourante();
    bool openSettings = false;
    if (g_accessAlertPresenter) {
        openSettings = g_accessAlertPresenter(Tr::forThisSystem(Tr::accessTitle).text(language),
                                              Tr::forThisSystem(Tr::accessBody).text(language),
                                              Tr::forThisSystem(Tr::accessOpenSettings).text(language),
                                              Tr::forThisSystem(Tr::accessLater).text(language));
    } else {
        platform::log(QStringLiteral("accès refusé au profil par %1").arg(clonePath));
    }
    // The presenter may wait for the user's answer, and the AppState may be destroyed meanwhile;
    // no member may be touched before this test.
    if (!weak)
        return;
    m_alerteAccesEnCours = false;
    if (openSettings)
        ouvrirReglagesAcces(profileDirectory, clonePath);
}

void AppState::ouvrirReglagesAcces(const QString& profileDirectory, const QString& clonePath)
{
    // Where access is a system setting, open it and show the app to add there;
    // elsewhere access is the folder's own permissions: show the folder.
    if (platform::textsOfThisSystem() == platform::SystemTexts::linuxDesktop) {
        platform::Workspace::shared().revealInFileManager({profileDirectory});
        return;
    }
    const QUrl settingsURL(kAccessSettingsURL);
    if (settingsURL.isValid())
        platform::Workspace::shared().openURL(settingsURL);
    platform::Workspace::shared().revealInFileManager({clonePath});
}

// Records the current signature before rebuilding the selected family. Otherwise the next refresh
// would see a change and warm the same profiles again. With nothing installed the entry is
// removed.
void AppState::accesRendu()
{
    reload();
    if (const auto signature = signatureSources(m_selectedFamily))
        m_lastSourceVersions.insert(m_selectedFamily.id, *signature);
    else
        m_lastSourceVersions.remove(m_selectedFamily.id);
    preparerLesApps();
}

// Collects the keys recorded in the profile apps on disk whose family label is among those given.
// It serves families whose profile list could not be read, where the keys cannot be worked out
// from names.
QSet<QString> AppState::clesDesClones(const QSet<QString>& familyLabels) const
{
    QSet<QString> keys;
    const QString folder = QLRCloneBuilder::clonesDirectory();
    const auto entries = platform::contentsOfDirectory(folder);
    if (!entries)
        return keys;
    for (const QString& entry : *entries) {
        if (!entry.endsWith(QLatin1String(".app")))
            continue;
        const auto info = cloneInfo(folder + QLatin1Char('/') + entry);
        if (!info)
            continue;
        const QVariant key = info->value(QStringLiteral("QLRProfile"));
        if (key.typeId() != QMetaType::QString)
            continue;
        // The label is the part before the first tab: "Browser", a tab, then "work" gives
        // "Browser".
        if (familyLabels.contains(key.toString().section(QLatin1Char('\t'), 0, 0)))
            keys.insert(key.toString());
    }
    return keys;
}

// Removes the app at once, then again from the clone queue, because a build queued earlier could
// put it back after the first removal.
void AppState::removeProfileApp(const QString& profile)
{
    const QString path = QLRCloneBuilder::clonePathForAppLabel(m_selectedFamily.label, profile);
    platform::removeItem(path);
    m_cloneQueue->async([path] { platform::removeItem(path); });
}

// Gathers the keys of the apps to keep, then has the clone queue remove the others. Anything left
// out of `keep` counts as an orphan, so a doubtful case must be added to it.
void AppState::cleanupOrphans()
{
    QSet<QString> keep;
    QSet<QString> unreadable;
    for (const AppFamily& family : m_families) {
        const LectureProfils lecture = lireProfils(family);
        // A failed reading must not pass for a family without profiles, or its apps would all look
        // orphaned.
        if (family.engine == ProfileEngine::gecko && lecture.statut != 0) {
            unreadable.insert(family.label);
            platform::log(QStringLiteral("ménage : profils de %1 non lus (statut %2), ses apps sont gardées")
                              .arg(family.label)
                              .arg(lecture.statut));
            continue;
        }
        for (const QString& name : lecture.noms) {
            const QString key = family.storageKey(name);
            // One personal setting, whichever it is, is enough to keep the app.
            const bool deserves = QLRProfileColors::colorForProfile(key) || QLRProfileColors::hasPhotoForProfile(key)
                || QLRProfileColors::emojiForProfile(key) || QLRProfileColors::pseudoForProfile(key);
            if (deserves)
                keep.insert(QLRCloneBuilder::identityKeyForAppLabel(family.label, name));
        }
    }
    if (!unreadable.isEmpty())
        keep.unite(clesDesClones(unreadable));
    // The preparation that follows at start-up builds a profile app for every
    // profile of the selected family: removing one of them here would only
    // have it rebuilt, the same, a moment later.
    if (m_selectedVersion)
        for (const QString& name : m_profiles)
            keep.insert(QLRCloneBuilder::identityKeyForAppLabel(m_selectedFamily.label, name));

    const QSet<QString> runningPaths = RunningClones::now().resolvedBundlePaths();

    // The two sets are copied into the task, so the queue works without reading the AppState.
    m_cloneQueue->async([keep, runningPaths] {
        QLRCloneBuilder::removeStaleBuildLeftovers();
        QLRCloneBuilder::removeOrphanClonesKeepingKeys(keep, runningPaths);
    });
}

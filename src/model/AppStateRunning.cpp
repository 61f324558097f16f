// Which profiles are open, and by which process. Refreshed on every
// application launch and exit (workspace notifications), never by a timer.
#include "clones/QLRCloneBuilder.h"
#include "model/AppState.h"
#include "model/BrowserOwnProfiles.h"
#include "model/PhotoCache.h"
#include "model/ProfilesAccess.h"
#include "model/QLR.h"
#include "model/QLRProfileColors.h"
#include "model/QLRProfilesINI.h"
#include "model/RunningClones.h"

// Runs at every process start and exit on the machine: one look at the
// running applications and one reading of profiles.ini, whatever the number of profiles.
void AppState::refreshRunning()
{
    // Handing this same snapshot to profilsOuverts keeps the running set and the open map from
    // describing two different moments.
    const RunningClones running = RunningClones::now();
    QSet<QString> runningNow;
    for (const QString& name : m_profiles)
        if (running.find(QLRCloneBuilder::clonePathForAppLabel(m_selectedFamily.label, name)))
            runningNow.insert(name);
    assign(m_runningProfiles, runningNow, &AppState::runningProfilesChanged);
    // Computed before ended entries are erased from m_officialApps below, which works because
    // profilsOuverts tests isTerminated() itself.
    assign(m_openProfiles, profilsOuverts(m_selectedFamily, m_profiles, running), &AppState::openProfilesChanged);

    // Entries of all families are pruned here, not just those of the selected one. erase() returns
    // the next iterator, so the loop advances by hand only when it keeps an entry.
    for (auto entry = m_officialApps.begin(); entry != m_officialApps.end();) {
        if (entry->isTerminated())
            entry = m_officialApps.erase(entry);
        else
            ++entry;
    }
    // Must follow the pruning: contains() alone decides here, so an ended application still in the
    // map would count as running.
    QSet<QString> official;
    for (const QString& name : m_profiles)
        if (m_officialApps.contains(m_selectedFamily.storageKey(name)))
            official.insert(name);
    assign(m_officialRunningProfiles, official, &AppState::officialRunningProfilesChanged);
}

std::optional<platform::RunningApplication> AppState::runningClone(const QString& profile) const
{
    return runningClone(m_selectedFamily, profile);
}

std::optional<platform::RunningApplication> AppState::runningClone(const AppFamily& family, const QString& profile) const
{
    // The path must match (resolved): a copy of the profile app elsewhere is not it.
    return RunningClones::now().find(QLRCloneBuilder::clonePathForAppLabel(family.label, profile));
}

// Takes a fresh snapshot for a single question; a caller that loops over families should take one
// itself and use the overload below.
QMap<QString, int> AppState::profilsOuverts(const AppFamily& family, const QStringList& names) const
{
    return profilsOuverts(family, names, RunningClones::now());
}

// Maps each open profile to the pid of the process holding it. A profile that is not open has no
// entry, so contains() is the test for open.
QMap<QString, int> AppState::profilsOuverts(const AppFamily& family, const QStringList& names,
                                            const RunningClones& running) const
{
    QMap<QString, int> open;
    if (family.engine == ProfileEngine::userDataDir) {
        // Only our own profile apps and shortcuts: nothing else tells which
        // data folder another process uses.
        // The browser's own data folder is open when its singleton lock names a live process.
        const auto ownPid = BrowserOwnProfiles::runningPid(family);
        // Three sources are tried in order and the first that answers gives the pid: the profile's
        // own app, the browser's own data folder, then an official application recorded in
        // m_officialApps.
        for (const QString& name : names) {
            if (const auto clone = running.find(QLRCloneBuilder::clonePathForAppLabel(family.label, name))) {
                open.insert(name, clone->pid);
                continue;
            }
            // The singleton lock covers the whole data folder, not one profile: if pid 4120 holds
            // it, each of the browser's own profiles reaching this test is reported open with
            // 4120. Testing ownPid first spares find() its directory listing when the browser is
            // not running.
            if (ownPid && BrowserOwnProfiles::find(family, name)) {
                open.insert(name, *ownPid);
                continue;
            }
            const auto official = m_officialApps.constFind(family.storageKey(name));
            if (official != m_officialApps.cend() && !official->isTerminated())
                open.insert(name, official->pid);
        }
        return open;
    }
    // The grant stays open over both the profiles.ini reading and the lock queries. An early
    // return added before relacher() would leave it open; the loop uses continue for that reason.
    // Without a stored grant, relacher() does nothing.
    const auto grant = ProfilesAccess::ouvrir(family.id);
    const QHash<QString, QString> folders = profilesIniOf(family).directories;
    for (const QString& name : names) {
        const auto folder = folders.constFind(name);
        if (folder == folders.cend())
            continue;
        const int holder = QLR::lockHolderForProfileDirectory(*folder);
        if (holder > 0)
            open.insert(name, holder);
    }
    ProfilesAccess::relacher(grant);
    return open;
}

// Looks for the profile's own app first, then, for gecko families, for whichever application holds
// the profile's lock.
std::optional<platform::RunningApplication> AppState::instanceOuverte(const QString& profile) const
{
    if (auto clone = runningClone(profile))
        return clone;
    if (m_selectedFamily.engine != ProfileEngine::gecko)
        return std::nullopt;
    const auto folder = profileDirectory(profile);
    if (!folder)
        return std::nullopt;
    const int holder = QLR::lockHolderForProfileDirectory(*folder);
    if (holder == 0)
        return std::nullopt;
    // The lock gives only a pid. The process may not be a known application, or may have ended
    // since the query, so a locked profile can still yield nothing here.
    const auto application = platform::Workspace::shared().runningApplication(holder);
    if (!application || application->isTerminated())
        return std::nullopt;
    return application;
}

QList<AppState::FamilleDeMenu> AppState::profilsDeToutesLesFamilles() const
{
    QList<FamilleDeMenu> result;
    // One snapshot serves all the families in the menu; families without profiles are left out.
    const RunningClones running = RunningClones::now();
    for (const AppFamily& family : m_families) {
        const QStringList names = lireProfils(family).noms;
        if (names.isEmpty())
            continue;
        const QMap<QString, int> open = profilsOuverts(family, names, running);
        FamilleDeMenu entry{family, {}};
        for (const QString& name : names) {
            const QString key = family.storageKey(name);
            ProfilDeMenu profile;
            profile.famille = family;
            profile.nom = name;
            // pid is assigned only for open profiles and otherwise keeps its initial value.
            if (open.contains(name))
                profile.pid = open.value(name);
            // An empty string stands for "not set" without ambiguity, since stored empty values
            // are already read as absent.
            profile.pseudo = QLRProfileColors::pseudoForProfile(key).value_or(QString());
            profile.emoji = QLRProfileColors::emojiForProfile(key).value_or(QString());
            if (QLRProfileColors::hasPhotoForProfile(key))
                profile.photo = PhotoCache::shared().photo(QLRProfileColors::photoPathForProfile(key));
            profile.couleur = QLRProfileColors::colorForProfile(key);
            entry.profils.append(profile);
        }
        result.append(entry);
    }
    return result;
}

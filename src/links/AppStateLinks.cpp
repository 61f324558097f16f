// Link routing: which family and which profile a link from another application goes to.
#include "clones/QLRCloneBuilder.h"
#include "links/LinkDependencies.h"
#include "model/AppState.h"
#include "model/QLR.h"
#include "model/QLRProfilesINI.h"
#include "platform/DirectoryEnumerator.h"
#include "platform/UserDefaults.h"

#include <QPointer>

namespace {

const QString kDefaultLinkProfileKey = QStringLiteral("defaultLinkProfile");
const QString kDefaultLinkFamilyKey = QStringLiteral("defaultLinkFamily");

platform::UserDefaults& settings()
{
    return platform::UserDefaults::standard();
}

// The arguments that select the profile, as its profile app's launcher passes
// them, without "-no-remote" (a second start must reach the running
// instance). They come from what the program knows of the profile, never from
// a running process's command line, which its engine may have rewritten and
// another user may have written.
QStringList handOverArguments(const AppState& state, const AppFamily& family, const QString& profile)
{
    if (family.engine == ProfileEngine::userDataDir) {
        const QString folder = family.userDataDir(profile);
        return folder.isEmpty() ? QStringList() : QStringList{QStringLiteral("--user-data-dir=") + folder};
    }
    auto folder = state.ownedProfileDir(profile, family);
    if (!folder)
        folder = QLRProfilesINI::profileDirectoryForName(profile, family.profilesIniPath());
    if (folder)
        return {QStringLiteral("--profile"), *folder};
    return {QStringLiteral("-P"), profile};
}

// A running profile app gets the link from its engine, started again with the
// profile's arguments; one that does not run is opened with the link.
void deliverLink(const AppState& state, const QString& url, const QString& profile, const QString& clonePath)
{
    const LinkDependencies& deps = LinkDependencies::current();
    const AppFamily& family = state.selectedFamily();
    const auto running = deps.cloneRunning(state, family, profile);
    const QStringList arguments = handOverArguments(state, family, profile);
    if (!running || arguments.isEmpty() || !state.selectedVersion()) {
        deps.openURLInApp(url, clonePath);
        return;
    }
    deps.handOver(links::HandOver{url, clonePath, QLR::getFirefoxPath(*state.selectedVersion()), arguments, *running});
}

} // namespace

void AppState::route(const QUrl& url)
{
    // 1. The link family: the selected one if it is a browser, else the family of
    //    the default for links, else the first browser; none at all means Safari.
    std::optional<AppFamily> linkFamily;
    if (m_selectedFamily.isWebBrowser())
        linkFamily = m_selectedFamily;
    if (!linkFamily && m_defaultLinkFamily) {
        for (const AppFamily& family : m_families)
            if (family.isWebBrowser() && family.id == *m_defaultLinkFamily) {
                linkFamily = family;
                break;
            }
    }
    if (!linkFamily) {
        for (const AppFamily& family : m_families)
            if (family.isWebBrowser()) {
                linkFamily = family;
                break;
            }
    }
    if (!linkFamily) {
        ouvrirDansSafari(url);
        return;
    }

    // 2. The main window follows; selectFamily reloads `profiles` before returning.
    if (linkFamily->id != m_selectedFamily.id)
        selectFamily(*linkFamily);

    const QString link = url.toString(QUrl::FullyEncoded);

    // 4. Profiles whose profile app runs; a shortcut of the official application does not count.
    const LinkDependencies& deps = LinkDependencies::current();
    QStringList open;
    for (const QString& name : m_profiles)
        if (deps.cloneRunning(*this, m_selectedFamily, name).has_value())
            open.append(name);

    if (open.size() == 1) {
        openLink(link, open.first());
        return;
    }
    if (open.size() >= 2) {
        m_pendingURL = link;
        m_pendingLinkFamily = linkFamily->id;
        // Every link that waits gets its own panel, even with the same open profiles.
        if (open == m_urlPickerProfiles)
            emit urlPickerProfilesChanged();
        else
            setUrlPickerProfiles(open);
        return;
    }

    // 7. Nothing open: the default for links, the last launched, the selected, the first.
    std::optional<QString> target;
    if (m_defaultLinkProfile && isDefaultLinkProfile(*m_defaultLinkProfile) && m_profiles.contains(*m_defaultLinkProfile))
        target = m_defaultLinkProfile;
    if (!target) {
        if (const auto last = settings().string(QStringLiteral("lastProfile")); last && m_profiles.contains(*last))
            target = last;
    }
    if (!target && m_selectedProfile)
        target = m_selectedProfile;
    if (!target && !m_profiles.isEmpty())
        target = m_profiles.first();
    if (!target)
        return;
    openLink(link, *target);
}

void AppState::openLink(const QString& url, const QString& profile)
{
    const QString path = QLRCloneBuilder::clonePathForAppLabel(m_selectedFamily.label, profile);
    if (path.isEmpty())
        return;
    const LinkDependencies& deps = LinkDependencies::current();
    if (platform::fileExists(path)) {
        deliverLink(*this, url, profile, path);
        deps.verifierChargement(*this, profile, path);
        return;
    }
    QPointer<AppState> weak(this);
    deps.launch(*this, profile, QString(), [weak, url, profile, path](bool opened) {
        if (opened && weak)
            deliverLink(*weak, url, profile, path);
    });
}

void AppState::chooseURLProfile(const QString& profile)
{
    const std::optional<QString> link = m_pendingURL;
    m_pendingURL.reset();
    setUrlPickerProfiles({});
    if (m_pendingLinkFamily && *m_pendingLinkFamily != m_selectedFamily.id) {
        for (const AppFamily& family : m_families)
            if (family.id == *m_pendingLinkFamily) {
                selectFamily(family);
                break;
            }
    }
    m_pendingLinkFamily.reset();
    if (link)
        openLink(*link, profile);
}

void AppState::cancelURLPicker()
{
    m_pendingURL.reset();
    m_pendingLinkFamily.reset();
    setUrlPickerProfiles({});
}

bool AppState::isDefaultLinkProfile(const QString& profile) const
{
    if (!m_defaultLinkProfile || *m_defaultLinkProfile != profile)
        return false;
    return m_defaultLinkFamily.value_or(m_selectedFamily.id) == m_selectedFamily.id;
}

void AppState::setDefaultLinkProfile(const std::optional<QString>& profile)
{
    if (profile) {
        assign(m_defaultLinkProfile, profile, &AppState::defaultLinkProfileChanged);
        assign(m_defaultLinkFamily, std::optional<QString>(m_selectedFamily.id), &AppState::defaultLinkFamilyChanged);
        settings().setValue(kDefaultLinkProfileKey, *profile);
        settings().setValue(kDefaultLinkFamilyKey, m_selectedFamily.id);
    } else {
        assign(m_defaultLinkProfile, std::optional<QString>(), &AppState::defaultLinkProfileChanged);
        assign(m_defaultLinkFamily, std::optional<QString>(), &AppState::defaultLinkFamilyChanged);
        settings().remove(kDefaultLinkProfileKey);
        settings().remove(kDefaultLinkFamilyKey);
    }
}

void AppState::ouvrirDansSafari(const QUrl& url)
{
    // Addressed by identifier: the default handler for web links is this program.
    const LinkDependencies& deps = LinkDependencies::current();
    if (const auto safari = deps.applicationForBundleIdentifier(QStringLiteral("com.apple.Safari")))
        deps.openURLWithApplication(url, *safari);
}

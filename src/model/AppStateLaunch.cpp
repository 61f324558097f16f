// Launching a profile with the family's official application, as a shortcut.
#include "model/AppState.h"
#include "model/BrowserOwnProfiles.h"
#include "model/QLR.h"
#include "model/QLRProfilesINI.h"
#include "platform/DirectoryEnumerator.h"
#include "platform/Paths.h"
#include "platform/Spawn.h"
#include "platform/UserDefaults.h"

#include <QPointer>

namespace {

// Shell quoting for the launcher script: the value in single quotes, each
// quote inside written as '\'' (close, escaped quote, reopen). Nothing else
// is escaped, so that the launcher text stays byte-identical for reuse.
QString quoted(const QString& value)
{
    QString inner = value;
    inner.replace(QLatin1String("'"), QLatin1String("'\\''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

} // namespace

std::optional<QString> AppState::profileDirectory(const QString& profile, const std::optional<AppFamily>& family) const
{
    const AppFamily& target = family ? *family : m_selectedFamily;
    if (const auto own = BrowserOwnProfiles::find(target, profile))
        return BrowserOwnProfiles::dataFolder(target) + QLatin1Char('/') + own->directory;
    if (target.engine == ProfileEngine::userDataDir) {
        const QString folder = target.userDataDir(profile);
        return folder.isEmpty() ? std::nullopt : std::optional<QString>(folder);
    }
    // Asked for every profile when the profile apps are prepared: the file is
    // read once, not once per profile.
    const QHash<QString, QString> folders = profilesIniOf(target).directories;
    const auto found = folders.constFind(profile);
    return found == folders.cend() ? std::nullopt : std::optional<QString>(*found);
}

std::optional<QString> AppState::ownedProfileDir(const QString& profile, const std::optional<AppFamily>& family) const
{
    const AppFamily& target = family ? *family : m_selectedFamily;
    if (target.engine != ProfileEngine::gecko)
        return std::nullopt;
    const QString owned = platform::homeDirectory() + QStringLiteral("/Library/Corvelle/Profiles/") + profile;
    if (!platform::fileExists(owned))
        return std::nullopt;
    const auto listed = QLRProfilesINI::profileDirectoryForName(profile, target.profilesIniPath());
    if (!listed)
        return std::nullopt;
    // Compared as file addresses: "." and ".." components and doubled slashes
    // removed, without looking at the disk.
    if (platform::standardizePath(owned) != platform::standardizePath(*listed))
        return std::nullopt;
    return owned;
}

QString AppState::launchArgs(const QString& profile, const std::optional<AppFamily>& family) const
{
    const AppFamily& target = family ? *family : m_selectedFamily;
    // The browser's own profile: its data folder and the profile's directory.
    // Only such a profile's launcher carries the second argument.
    if (const auto own = BrowserOwnProfiles::find(target, profile))
        return QStringLiteral("--user-data-dir=") + quoted(BrowserOwnProfiles::dataFolder(target))
            + QStringLiteral(" --profile-directory=") + quoted(own->directory);
    if (target.engine == ProfileEngine::userDataDir)
        return QStringLiteral("--user-data-dir=") + quoted(target.userDataDir(profile));
    auto folder = ownedProfileDir(profile, target);
    if (!folder)
        folder = profileDirectory(profile, target);
    if (folder)
        return QStringLiteral("-no-remote --profile ") + quoted(*folder);
    return QStringLiteral("-no-remote -P ") + quoted(profile);
}

void AppState::launchOfficialApp(const QString& profile, const QStringList& extraArguments)
{
    if (!m_selectedVersion)
        return;
    const QString appPath = QLR::getFirefoxPath(*m_selectedVersion);
    platform::UserDefaults::standard().setValue(QStringLiteral("lastProfile"), profile);

    QStringList arguments;
    if (const auto own = BrowserOwnProfiles::find(m_selectedFamily, profile)) {
        arguments = BrowserOwnProfiles::launchArguments(m_selectedFamily, *own);
    } else if (m_selectedFamily.engine == ProfileEngine::userDataDir) {
        const QString folder = m_selectedFamily.userDataDir(profile);
        if (folder.isEmpty())
            return; // not a name that can be a folder of this family
        arguments = {QStringLiteral("--user-data-dir=") + folder};
    } else {
        auto folder = ownedProfileDir(profile);
        if (!folder)
            folder = profileDirectory(profile);
        if (folder)
            arguments = {QStringLiteral("-no-remote"), QStringLiteral("--profile"), *folder};
        else
            arguments = {QStringLiteral("-no-remote"), QStringLiteral("-P"), profile};
    }

    arguments += extraArguments;

    const QString key = m_selectedFamily.storageKey(profile);
    QPointer<AppState> weak(this);
    platform::Workspace::shared().openApplication(
        appPath, arguments,
        [weak, key](std::optional<platform::RunningApplication> application, std::optional<Error>) {
            // A launch error is not shown: the running sets simply stay as they are.
            if (!weak)
                return;
            if (application)
                weak->m_officialApps.insert(key, *application);
            weak->refreshRunning();
        });
}

void AppState::stopOfficialApp(const QString& profile)
{
    const QString key = m_selectedFamily.storageKey(profile);
    const auto entry = m_officialApps.constFind(key);
    if (entry != m_officialApps.cend())
        entry->terminate();
    m_officialApps.remove(key);
    refreshRunning();
}

void AppState::closeShortcut(const QString& profile)
{
    if (const auto clone = runningClone(profile))
        clone->terminate();
}

void AppState::openProfileManager()
{
    if (m_selectedFamily.engine != ProfileEngine::gecko || !m_selectedVersion)
        return;
    QLR::openFirefoxProfilesWindow(*m_selectedVersion);
}

std::optional<QString> AppState::executablePath(const QString& version) const
{
    return platform::bundleExecutable(QLR::getFirefoxPath(version));
}

#include "clones/PngSquare.h"
#include "clones/QLRCloneBuilder.h"
#include "i18n/Tr.h"
#include "model/AppState.h"
#include "model/BrowserOwnProfiles.h"
#include "model/QLRProfileColors.h"
#include "model/QLRProfilesINI.h"
#include "model/Whitespace.h"
#include "platform/DirectoryEnumerator.h"
#include "platform/FileOperations.h"
#include "platform/Log.h"

#include "platform/Paths.h"
#include "platform/ResolvedPath.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A profile folder may be written by hand in profiles.ini ("Path=Profiles",
// "Path=.." or "/"). Never send to the Trash a folder that holds another
// registered profile's folder, the profiles file itself or the home folder:
// that would take them with it. Paths are compared resolved, so a link on
// either side changes nothing.
bool isSafeToTrash(const QString& folder, const QStringList& precious)
{
    const QString target = platform::resolvedPath(folder);
    if (target.isEmpty())
        return false;
    const QString withSlash = target.endsWith(QLatin1Char('/')) ? target : target + QLatin1Char('/');
    for (const QString& kept : precious) {
        const QString resolved = platform::resolvedPath(kept);
        if (resolved == target || resolved.startsWith(withSlash))
            return false;
    }
    return true;
}

// A Gecko profile's folder may be written by hand anywhere ("Path=../../Documents",
// an absolute path): only a folder inside the browser's own place is the
// browser's to give to the Trash; any other is the user's and stays.
bool liesInside(const QString& folder, const QString& place)
{
    const QString target = platform::resolvedPath(folder);
    QString root = platform::resolvedPath(place);
    if (target.isEmpty() || root.isEmpty())
        return false;
    if (!root.endsWith(QLatin1Char('/')))
        root += QLatin1Char('/');
    return target.startsWith(root);
}

// What deleting one profile must leave in place: the other profiles' folders,
// the profiles file and the home folder.
QStringList foldersToKeep(const AppFamily& family, const QString& profile)
{
    QStringList precious{family.profilesIniPath(), platform::homeDirectory()};
    if (family.engine == ProfileEngine::gecko) {
        const QLRProfilesINI::Contents contents = QLRProfilesINI::contentsAtPath(family.profilesIniPath());
        for (auto it = contents.directories.cbegin(); it != contents.directories.cend(); ++it)
            if (it.key() != profile)
                precious.append(it.value());
    }
    return precious;
}

// A name the profile list could not show, or that the file system or the
// browser's command line would read as another name; nothing when it is fine.
std::optional<QString> refusedName(const QString& name, const AppFamily& family, Language language)
{
    if (name.contains(QChar(0)))
        return Tr::invalidProfileName.text(language); // a command line would cut it there
    if (family.engine != ProfileEngine::userDataDir)
        return std::nullopt;
    if (name.startsWith(QLatin1Char('.')))
        return Tr::hiddenProfileName.text(language); // the listing skips hidden folders
    if (!AppFamily::isSafeFolderName(name))
        return Tr::invalidProfileName.text(language);
    return std::nullopt;
}

struct Appearance {
    std::optional<QColor> color;
    std::optional<QString> emoji;
    std::optional<QString> pseudo;
    std::optional<QImage> photo;
};

Appearance takeAppearance(const QString& key)
{
    Appearance a;
    a.color = QLRProfileColors::colorForProfile(key);
    a.emoji = QLRProfileColors::emojiForProfile(key);
    a.pseudo = QLRProfileColors::pseudoForProfile(key);
    if (QLRProfileColors::hasPhotoForProfile(key)) {
        QImage image(QLRProfileColors::photoPathForProfile(key));
        if (!image.isNull())
            a.photo = image;
    }
    return a;
}

void clearAppearance(const QString& key)
{
    QLRProfileColors::setColor(std::nullopt, key);
    QLRProfileColors::setEmoji(QString(), key);
    QLRProfileColors::setPseudo(QString(), key);
    QLRProfileColors::setPhotoData(std::nullopt, key);
}

void storeAppearance(const Appearance& a, const QString& key)
{
    if (a.color)
        QLRProfileColors::setColor(a.color, key);
    if (a.emoji)
        QLRProfileColors::setEmoji(*a.emoji, key);
    if (a.pseudo)
        QLRProfileColors::setPseudo(*a.pseudo, key);
    if (a.photo) {
        if (const auto png = pngSquare(*a.photo, 512))
            QLRProfileColors::setPhotoData(*png, key);
    }
}

} // namespace

std::optional<QString> AppState::createProfile(const QString& typed)
{
    const QString name = trimmedSpacesAndTabs(typed);
    if (name.isEmpty())
        return std::nullopt;
    if (m_profiles.contains(name))
        return QStringLiteral("exists");
    if (const auto refused = refusedName(name, m_selectedFamily, langueCourante())) {
        platform::log(QStringLiteral("Nom de profil refusé à la création : %1").arg(*refused));
        return refused;
    }

    if (m_selectedFamily.engine == ProfileEngine::userDataDir) {
        if (!QDir().mkpath(m_selectedFamily.userDataDir(name)))
            return QStringLiteral("failed");
    } else {
        if (!m_selectedVersion || !executablePath(*m_selectedVersion))
            return QStringLiteral("failed");
        // Written here rather than by the browser's -CreateProfile, which
        // reads a name holding a space as "name path" and then stays running
        // as a browser: any name fits, and no browser window comes up.
        Error error;
        if (!QLRProfilesINI::addProfile(name, m_selectedFamily.profilesIniPath(), nullptr, &error)) {
            platform::log(QStringLiteral("Profil « %1 » non créé : %2").arg(name, error.message));
            return QStringLiteral("failed");
        }
    }
    reload();
    setSelectedProfile(name);
    return std::nullopt;
}

std::optional<QString> AppState::renameProfile(const QString& profile, const QString& typed)
{
    const QString newName = trimmedSpacesAndTabs(typed);
    if (newName.isEmpty() || newName == profile)
        return std::nullopt;
    if (BrowserOwnProfiles::find(m_selectedFamily, profile))
        return Tr::ownProfileLeftToBrowser.text(langueCourante()).arg(m_selectedFamily.label);
    // The same names are refused as at creation: a NUL written into
    // profiles.ini makes the browser drop every profile after it.
    if (const auto refused = refusedName(newName, m_selectedFamily, langueCourante())) {
        platform::log(QStringLiteral("Nom de profil refusé au renommage : %1").arg(*refused));
        return refused;
    }

    if (m_selectedFamily.engine == ProfileEngine::userDataDir) {
        const QString from = m_selectedFamily.userDataDir(profile);
        const QString to = m_selectedFamily.userDataDir(newName);
        if (from.isEmpty())
            return Tr::invalidProfileName.text(langueCourante());
        if (platform::fileExists(from)) {
            Error error;
            if (!platform::moveItem(from, to, &error))
                return error.localizedDescription();
        }
    } else {
        Error error;
        if (!QLRProfilesINI::renameProfile(profile, newName, m_selectedFamily.profilesIniPath(), &error))
            return error.localizedDescription();
    }

    const QString oldKey = m_selectedFamily.storageKey(profile);
    const Appearance appearance = takeAppearance(oldKey);
    clearAppearance(oldKey);
    storeAppearance(appearance, m_selectedFamily.storageKey(newName));
    removeProfileApp(profile);

    reload();
    setSelectedProfile(newName);
    if (appearance.color)
        warmSoon(newName);
    return std::nullopt;
}

std::optional<QString> AppState::deleteProfile(const QString& profile)
{
    // The browser's own profiles are the browser's to delete.
    if (BrowserOwnProfiles::find(m_selectedFamily, profile))
        return Tr::ownProfileLeftToBrowser.text(langueCourante()).arg(m_selectedFamily.label);
    if (m_selectedFamily.engine == ProfileEngine::userDataDir && m_selectedFamily.userDataDir(profile).isEmpty())
        return Tr::invalidProfileName.text(langueCourante());
    const auto folder = profileDirectory(profile);
    const QStringList precious = foldersToKeep(m_selectedFamily, profile);

    if (m_selectedFamily.engine == ProfileEngine::gecko) {
        Error error;
        if (!QLRProfilesINI::deleteProfile(profile, m_selectedFamily.profilesIniPath(), &error))
            return error.localizedDescription();
    }
    clearAppearance(m_selectedFamily.storageKey(profile));
    removeProfileApp(profile);
    std::optional<QString> kept;
    if (folder && platform::fileExists(*folder)) {
        const QString place = QFileInfo(m_selectedFamily.profilesIniPath()).absolutePath();
        if (!isSafeToTrash(*folder, precious))
            kept = Tr::profileFolderKept.text(langueCourante()).arg(*folder);
        else if (m_selectedFamily.engine == ProfileEngine::gecko && !liesInside(*folder, place))
            kept = Tr::profileFolderOutsideKept.text(langueCourante()).arg(*folder);
        else
            platform::Workspace::shared().moveToTrash(*folder);
        if (kept)
            platform::log(QStringLiteral("Dossier du profil « %1 » laissé en place : %2").arg(profile, *folder));
    }

    setSelectedProfile(std::nullopt);
    reload();
    return kept;
}

bool AppState::isBrowsersOwnProfile(const QString& profile) const
{
    return BrowserOwnProfiles::find(m_selectedFamily, profile).has_value();
}

/*
 * Reads and writes a profile's colour, emoji, pseudo and photo, and opens its folder in the file
 * manager. Values are stored under the selected family's storage key, so the same profile name in
 * another family is a separate entry. Setters store first, then notify observers, whose redraw can
 * read the new value back. The colour decides about the profile app: the other setters schedule a
 * rebuild only while one is set.
 */
#include "clones/PngSquare.h"
#include "clones/QLRCloneBuilder.h"
#include "model/AppState.h"
#include "model/BrowserOwnProfiles.h"
#include "model/PhotoCache.h"
#include "model/QLRProfileColors.h"
#include "model/QLRProfilesINI.h"

#include "platform/FileOperations.h"

#include <QImageReader>

std::optional<QColor> AppState::color(const QString& profile) const
{
    return QLRProfileColors::colorForProfile(m_selectedFamily.storageKey(profile));
}

void AppState::setColor(const std::optional<QColor>& color, const QString& profile)
{
    QLRProfileColors::setColor(color, m_selectedFamily.storageKey(profile));
    // Without a colour the profile keeps no app, so clearing it deletes the bundle instead of
    // queueing a build.
    if (color)
        warmSoon(profile);
    else
        platform::removeItem(QLRCloneBuilder::clonePathForAppLabel(m_selectedFamily.label, profile));
    notifyObservers();
    refreshRunning();
}

QString AppState::emoji(const QString& profile) const
{
    return QLRProfileColors::emojiForProfile(m_selectedFamily.storageKey(profile)).value_or(QString());
}

void AppState::setEmoji(const QString& emoji, const QString& profile)
{
    QLRProfileColors::setEmoji(emoji, m_selectedFamily.storageKey(profile));
    notifyObservers();
    if (color(profile))
        warmSoon(profile);
}

QString AppState::pseudo(const QString& profile) const
{
    return QLRProfileColors::pseudoForProfile(m_selectedFamily.storageKey(profile)).value_or(QString());
}

void AppState::setPseudo(const QString& pseudo, const QString& profile)
{
    QLRProfileColors::setPseudo(pseudo, m_selectedFamily.storageKey(profile));
    notifyObservers();
    if (color(profile))
        warmSoon(profile);
}

std::optional<QImage> AppState::photo(const QString& profile) const
{
    const QString key = m_selectedFamily.storageKey(profile);
    if (!QLRProfileColors::hasPhotoForProfile(key))
        return std::nullopt;
    return PhotoCache::shared().photo(QLRProfileColors::photoPathForProfile(key));
}

void AppState::setPhoto(const std::optional<QImage>& image, const QString& profile)
{
    const QString key = m_selectedFamily.storageKey(profile);
    std::optional<QByteArray> data;
    if (image)
        data = pngSquare(*image, 512);
    // The photo path depends only on the key, so a replaced photo has the same path and its cached
    // image must be dropped.
    PhotoCache::shared().forget(QLRProfileColors::photoPathForProfile(key));
    QLRProfileColors::setPhotoData(data, key);
    notifyObservers();
    if (color(profile))
        warmSoon(profile);
}

void AppState::setPhotoFromURL(const QUrl& url, const QString& profile)
{
    if (!url.isLocalFile())
        return;
    QImageReader reader(url.toLocalFile());
    // Applies the orientation stored in the file's metadata; it must be set before read().
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    // An unreadable file leaves the current photo in place, whereas passing nullopt to setPhoto
    // would clear it.
    if (image.isNull())
        return;
    setPhoto(image, profile);
}

void AppState::revealInFinder(const QString& profile)
{
    std::optional<QString> folder;
    // Tested before the engine, as in profileDirectory: the browser's own profiles live in its
    // data folder, not at userDataDir(profile).
    if (BrowserOwnProfiles::find(m_selectedFamily, profile)) {
        folder = profileDirectory(profile);
    } else if (m_selectedFamily.engine == ProfileEngine::userDataDir) {
        const QString dir = m_selectedFamily.userDataDir(profile);
        if (!dir.isEmpty())
            folder = dir;
    } else {
        folder = QLRProfilesINI::profileDirectoryForName(profile, m_selectedFamily.profilesIniPath());
    }
    if (folder)
        platform::Workspace::shared().revealInFileManager({*folder});
}

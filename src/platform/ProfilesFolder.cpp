/*
 * Joins the stated relative place to its base folder; off macOS, an application without a
 * settings-folder place gets the home one even when it does not exist.
 */
#include "platform/ProfilesFolder.h"
#include "platform/Paths.h"

#include <QFileInfo>

namespace platform {

QString profilesFolder(const ProfilesFolderPlaces& places)
{
#ifdef Q_OS_MACOS
    return joinPath(homeDirectory(), places.macOS);
#else
    const QString home = joinPath(homeDirectory(), places.linuxHome);
    if (places.linuxConfig.isEmpty() || QFileInfo(home).isDir())
        return home;
    return joinPath(preferencesDirectory(), places.linuxConfig);
#endif
}

} // namespace platform

#include "clones/QLRCloneBuilder.h"
#include "platform/ProfileAppDesktopEntry.h"
#include "platform/DirectoryEnumerator.h"
#include "platform/FileOperations.h"
#include "platform/PropertyList.h"
#include "platform/ResolvedPath.h"

#include <QFileInfo>

void QLRCloneBuilder::removeOrphanClonesKeepingKeys(const QSet<QString>& keep, const QSet<QString>& runningPaths)
{
    const QString folder = clonesDirectory();
    const auto entries = platform::contentsOfDirectory(folder);
    if (!entries)
        return;
    for (const QString& entry : *entries) {
        if (!entry.endsWith(QLatin1String(".app")))
            continue;
        const QString path = folder + QLatin1Char('/') + entry;
        if (runningPaths.contains(platform::resolvedPath(path))) // running paths come resolved
            continue;
        const auto info = platform::readPropertyListFile(path + QStringLiteral("/Contents/Info.plist"));
        if (!info || info->typeId() != QMetaType::QVariantMap)
            continue; // not a bundle we can tell as ours: the clones folder may hold the user's own applications
        const QVariant key = info->toMap().value(QStringLiteral("QLRProfile"));
        if (key.typeId() != QMetaType::QString)
            continue;
        // A kept key lying under another name than its own is a leftover of
        // an earlier naming: the profile's clone is the one at its own path.
        const QString profileKey = key.toString();
        const QString label = profileKey.section(QLatin1Char('\t'), 0, 0);
        const QString profile = profileKey.mid(label.size() + 1);
        const bool ownPath = profileKey.contains(QLatin1Char('\t'))
            && QFileInfo(clonePathForAppLabel(label, profile)).fileName() == entry;
        if (!keep.contains(profileKey) || !ownPath)
            platform::removeItem(path);
    }
    platform::removeOrphanProfileAppEntries();
}

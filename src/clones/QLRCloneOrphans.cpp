#include "clones/QLRCloneBuilder.h"
#include "platform/DirectoryEnumerator.h"
#include "platform/FileOperations.h"
#include "platform/PropertyList.h"
#include "platform/ResolvedPath.h"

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
        if (!keep.contains(key.toString()))
            platform::removeItem(path);
    }
}

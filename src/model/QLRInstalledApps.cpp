/*
 * Builds bundle paths in the applications folder and walks that folder for matching bundles,
 * skipping every subtree whose path fits no prefix.
 */
#include "model/QLR.h"
#include "platform/DirectoryEnumerator.h"
#include "platform/Paths.h"

QString QLR::getFirefoxPath(const QString& name)
{
    return platform::joinPath(platform::applicationsDirectory(), name + QStringLiteral(".app"));
}

QStringList QLR::installedAppNamesMatchingPrefixes(const QStringList& prefixes)
{
    QStringList lowered;
    for (const QString& prefix : prefixes)
        lowered.append(prefix.toLower());

    QStringList names;
    platform::DirectoryEnumerator walk(platform::applicationsDirectory());
    while (auto entry = walk.next()) {
        const QString lower = entry->toLower();
        // A bare ".app" inside a folder has no name to list.
        const bool isApp = lower.endsWith(QLatin1String(".app")) && !lower.endsWith(QLatin1String("/.app"));
        bool matched = false;
        for (const QString& prefix : lowered) {
            if (lower.startsWith(prefix)) {
                matched = true;
                break;
            }
        }
        if (!matched) {
            walk.skipDescendants();
            continue;
        }
        // "Firefox Nightly.app" gives "Firefox Nightly", in its original case, and its contents
        // are not walked. A matching plain folder is not listed, but the walk goes on into it.
        if (isApp) {
            names.append(entry->left(lower.indexOf(QLatin1String(".app"))));
            walk.skipDescendants();
        }
    }
    return names;
}

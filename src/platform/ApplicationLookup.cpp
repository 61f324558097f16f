/*
 * Finds an application by walking the bundles on disk and comparing their declared identifiers,
 * and opens addresses with what was found. The lookup returns either a bundle path or a desktop
 * entry, and the opening function tells them apart by the ".desktop" suffix.
 */
#include "platform/ApplicationLookup.h"
#include "platform/DirectoryEnumerator.h"
#include "platform/FallbackBrowser.h"
#include "platform/Paths.h"
#include "platform/PropertyList.h"

#include <QProcess>

namespace platform {

std::optional<QString> applicationForBundleIdentifier(const QString& bundleIdentifier)
{
    if (bundleIdentifier.isEmpty())
        return std::nullopt;
    const QString root = applicationsDirectory();
    DirectoryEnumerator walk(root);
    while (const auto relative = walk.next()) {
        if (!walk.currentIsDirectory() || !relative->endsWith(QStringLiteral(".app")))
            continue;
        // Called before the identifier is compared, so helper applications nested in a bundle are
        // passed over whether it matches or not.
        walk.skipDescendants();
        const QString bundle = joinPath(root, *relative);
        const auto info = readPropertyListFile(bundle + QStringLiteral("/Contents/Info.plist"));
        // A bundle whose property list cannot be read is passed over and the walk goes on.
        if (info && info->toMap().value(QStringLiteral("CFBundleIdentifier")).toString() == bundleIdentifier)
            return bundle;
    }
    // The system's own browser has no bundle here: its stand-in is the
    // browser of last resort, named by its desktop entry.
    if (bundleIdentifier == QLatin1String("com.apple.Safari"))
        return fallbackBrowserEntry();
    return std::nullopt;
}

bool openURLWithApplication(const QUrl& url, const QString& bundlePath)
{
    if (bundlePath.endsWith(QLatin1String(".desktop")))
        return openURLWithDesktopEntry(url, bundlePath);
    // The arguments go as a list, without a shell, so spaces in the bundle path need no quoting.
    return QProcess::startDetached(toolPath(QStringLiteral("open")),
                                   {QStringLiteral("-a"), bundlePath, url.toString(QUrl::FullyEncoded)});
}

} // namespace platform

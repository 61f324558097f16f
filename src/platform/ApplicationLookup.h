#pragma once
#include <QString>
#include <QUrl>

#include <optional>

namespace platform {

// The bundle in the applications folder (at any depth, never inside another
// bundle) whose Info.plist declares this CFBundleIdentifier; the first in
// name order, nothing when none does. The system browser's identifier
// ("com.apple.Safari") falls back to the desktop entry of the browser of last
// resort (FallbackBrowser.h), which openURLWithApplication also takes.
std::optional<QString> applicationForBundleIdentifier(const QString& bundleIdentifier);

// Hands the address to that application (starting it when it does not run)
// without waiting for it: the `open -a` stand-in, detached.
bool openURLWithApplication(const QUrl& url, const QString& bundlePath);

} // namespace platform

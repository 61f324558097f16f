#pragma once
#include <QString>

namespace platform {

// The version a person knows an application by: a package version without
// the packaging's additions ("1:153.9.0esr-1~deb12u1" → "153.9.0esr"). Only
// for showing; comparisons keep the full version.
QString upstreamVersion(const QString& packageVersion);

// Whether the application of a bundle was installed by the system's package
// manager (its files live in the system's own folders), so that it is updated
// by the system and not downloaded from its maker's site.
bool fromSystemPackages(const QString& bundlePath);

} // namespace platform

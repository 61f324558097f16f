#pragma once
#include <QString>
#include <QVariantMap>

// The program's own bundle information (identifier, name, versions), built
// into the program from resources/Info.plist.in.
namespace BundleInfo {

QVariantMap mainBundle();

// The version the About window shows: "CFBundleShortVersionString" when it
// is a string, else "CFBundleVersion" when it is a string, else "3.0.0".
QString displayVersion(const QVariantMap& info);
// The version updates compare with: "CFBundleVersion", else the short version, else "3.0.0".
QString buildVersion(const QVariantMap& info);

} // namespace BundleInfo

#pragma once
#include "platform/ProfilesFolder.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

enum class ProfileEngine { gecko, userDataDir };

// One supported application: how its bundles are named, where its profiles live
// and how a profile is selected at launch.
struct AppFamily {
    QString id;
    QString label;
    QStringList prefixes;
    QString symbol;
    QString profilesININame;
    QString downloadURL;
    ProfileEngine engine = ProfileEngine::gecko;

    bool operator==(const AppFamily&) const = default;

    bool isInstalled() const;
    QString profilesIniPath() const;
    // Where this family's profiles.ini lies on each system (data beside the
    // catalogue; the platform picks the place of the system it runs on).
    platform::ProfilesFolderPlaces profilesPlaces() const;
    QString userDataRoot() const;
    // The data folder of a profile; empty when the name would leave the
    // family's folder (see isSafeFolderName).
    QString userDataDir(const QString& profile) const;
    QString storageKey(const QString& profile) const;
    bool isWebBrowser() const;
    // Whether the maker publishes a build for the system this runs on.
    bool builtForThisSystem() const;
    // Where that build is downloaded; empty when there is none.
    QString downloadPage() const;

    // A profile name may become one path component only: no "/", not "." or
    // "..", no NUL, not empty.
    static bool isSafeFolderName(const QString& name);
};

size_t qHash(const AppFamily& family, size_t seed = 0);

namespace AppFamilies {

const QList<AppFamily>& all();
QList<AppFamily> available();
QList<AppFamily> geckoBrowsers();
QList<AppFamily> chromiumBrowsers();
QList<AppFamily> electronApps();
const QSet<QString>& chromiumBrowserIDs();
// The catalogue row with this id, or nothing.
const AppFamily* byId(const QString& id);

} // namespace AppFamilies

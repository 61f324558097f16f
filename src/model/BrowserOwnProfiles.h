#pragma once
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct AppFamily;

// The profiles a Chromium-family browser keeps in its own data folder
// (Chromium: ~/.config/chromium), as its "Local State" lists them. They are
// shown beside the program's own profiles under the browser's own names,
// launched with that folder and the profile's directory, and left to the
// browser itself for renaming and deleting.
namespace BrowserOwnProfiles {

struct Profile {
    QString name;      // the name shown in the list (the browser's name for it)
    QString directory; // its folder inside the data folder ("Default", "Profile 1")
};

// The browser's own data folder on this system; empty when the family has
// none here.
QString dataFolder(const AppFamily& family);

// The profiles listed in the data folder's Local State whose folder exists,
// in the file's order. A name the program's own profiles already use gets the
// family's label added ("Work (Chromium)"). A missing or malformed file
// gives none.
QList<Profile> list(const AppFamily& family, const QStringList& takenNames);

// The profile shown under `name`, when it is one of the browser's own.
std::optional<Profile> find(const AppFamily& family, const QString& name);

// The arguments that open it: the data folder and the profile's directory.
QStringList launchArguments(const AppFamily& family, const Profile& profile);

// Whether the browser runs on that data folder now (its singleton lock names
// a live process of this host), and the process's id.
std::optional<int> runningPid(const AppFamily& family);

} // namespace BrowserOwnProfiles

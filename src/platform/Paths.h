#pragma once
#include <QString>

namespace platform {

// The user's home folder ($HOME).
QString homeDirectory();
// The user's data folder: $XDG_DATA_HOME, else ~/.local/share (on macOS
// ~/Library/Application Support, from the same call). The program's own
// paths beneath it are the same on every system.
QString applicationSupportDirectory();
// The user's settings folder: $XDG_CONFIG_HOME, else ~/.config (on macOS
// ~/Library/Preferences).
QString preferencesDirectory();
// The temporary folder of the user.
QString temporaryDirectory();
// CORVELLE_APPLICATIONS_DIR when set; else "/Applications" when it exists;
// else the program's own folder of bundles made from the applications
// installed on this system (see InstalledApplications.h), which this call
// only names: it is filled at start-up.
QString applicationsDirectory();
// <data folder>/Corvelle/Applications.
QString ownApplicationsDirectory();
// The folder standing for the system's root where installed applications are
// looked for (their install folders, the package database): empty for the
// real root, unless CORVELLE_SYSTEM_ROOT names a folder laid out like one
// (usr/lib/<browser>/…, var/lib/dpkg/status), so that a trial or a test can
// install, upgrade and remove a browser without touching the system. Only the
// search for installed applications uses it.
QString systemRoot();
// Where the system tools live: the folder of our stand-ins beside the program,
// unless CORVELLE_TOOLS_DIR names another (tests point it at fake tools).
QString toolsDirectory();
QString toolPath(const QString& name);
// Folder of the program's executable (empty when unknown).
QString programDirectory();

// Joins a path component the way a file-system path is joined: one "/" between.
QString joinPath(const QString& base, const QString& component);
// Removes "." and ".." components and duplicate slashes, without touching the disk.
QString standardizePath(const QString& path);

} // namespace platform

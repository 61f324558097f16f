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
// The program's private folder: its light link launcher, the tool stand-ins
// (in "bin" inside it) and its resource files. In the build tree, and for the
// helpers themselves, that is the program's own folder; an installed program
// finds it at a fixed place relative to its own folder (../libexec/corvelle
// for a program in bin/), so that an install works under any prefix.
QString privateDirectory();
// True when the program runs from an install: its helpers are not beside it.
bool runsFromInstall();
// The first file the private folder must hold and does not (its path), or
// empty when it is whole.
QString missingPrivateFile();
// Where the system tools live: the folder of our stand-ins in the private
// folder, unless CORVELLE_TOOLS_DIR names another (tests point it at fake tools).
QString toolsDirectory();
QString toolPath(const QString& name);
// Folder of the program's executable (empty when unknown).
QString programDirectory();

// Joins a path component the way a file-system path is joined: one "/" between.
QString joinPath(const QString& base, const QString& component);
// Removes "." and ".." components and duplicate slashes, without touching the disk.
QString standardizePath(const QString& path);

} // namespace platform

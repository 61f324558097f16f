#pragma once
#include <QString>

namespace platform {

// The user's home folder ($HOME).
QString homeDirectory();
// <home>/Library/Application Support, so that every path the model derives holds unchanged.
QString applicationSupportDirectory();
// The temporary folder of the user.
QString temporaryDirectory();
// "/Applications", unless CORVELLE_APPLICATIONS_DIR names another folder.
QString applicationsDirectory();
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

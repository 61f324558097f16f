#pragma once
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

// Folders searched for the program's own resource files, in order:
// CORVELLE_RESOURCES_DIR when set, else "resources" in the private folder
// (beside the program in the build tree, see Paths.h), then
// "resources" one level up (test programs live in a subfolder of the build).
QStringList resourceDirectories();
// The path of the resource file with that name, or nothing when no folder has it.
std::optional<QString> resourceFilePath(const QString& name);

} // namespace platform

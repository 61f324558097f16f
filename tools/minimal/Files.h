#pragma once
#include <functional>
#include <optional>
#include <string>

// File operations of the tools that load no Qt, with the same rules as the
// platform layer's: links are never followed unless said, writes go aside
// and are renamed into place.
namespace files {

// Whether anything (a dangling link too) is at the path.
bool exists(const std::string& path);
// Whether the path, links followed, is a folder.
bool isDirectory(const std::string& path);
std::optional<std::string> linkTarget(const std::string& path);
std::optional<std::string> realPath(const std::string& path);
std::optional<std::string> readFile(const std::string& path, std::string* problem = nullptr);
// Writes beside the path and renames over it (a link there is replaced).
bool writeAside(const std::string& path, const std::string& data, std::string* problem);
// Removes a file, a link or a whole folder (links inside never followed).
void removeItem(const std::string& path);
// Creates the folder and the missing ones above it.
bool makePath(const std::string& path);
std::string folderOf(const std::string& path);
std::string nameOf(const std::string& path);
// The folder, made absolute against the current folder.
std::string absoluteFolderOf(const std::string& path);
// Whether the item at path would be created or replaced inside folder (its
// folder, resolved, is the folder itself or lies inside it).
bool isPlacedInside(const std::string& path, const std::string& folder);
// Whether path, with every link resolved, is folder or lies inside it.
bool resolvesInside(const std::string& path, const std::string& folder);

// Every entry below root, depth first, as a path relative to it; folders are
// entered unless the visitor answers false for them; links are reported,
// never followed. A folder that cannot be listed is passed over.
enum class Kind { File, Folder, Link };
void walk(const std::string& root, const std::function<bool(const std::string& relative, Kind kind)>& visit);

} // namespace files

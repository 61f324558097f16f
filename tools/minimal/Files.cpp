/*
 * Wraps the POSIX calls with which the tools look up, walk, read, replace and remove files.
 * exists, walk and removeItem use lstat and see a link as itself, while isDirectory, readFile and
 * realPath follow it. folderOf and nameOf split paths as plain text, and writeAside uses them to
 * place its temporary file next to the target. Most failures come back as false or an empty
 * optional, some with the errno text; walk and removeItem pass over them silently.
 */
#include "tools/minimal/Files.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace files {

namespace {

// The slash added to outer keeps /a/bc from counting as inside /a/b. Both paths must already be
// resolved, since the comparison is purely textual.
bool isSameOrInside(const std::string& inner, const std::string& outer)
{
    const std::string prefix = !outer.empty() && outer.back() == '/' ? outer : outer + '/';
    return inner == outer || inner.compare(0, prefix.size(), prefix) == 0;
}

// FTW_DP marks a folder whose contents have already been visited, so rmdir can find it empty.
// Returning 0 keeps the traversal going even when one entry could not be removed.
int removeEntry(const char* path, const struct stat*, int type, FTW*)
{
    if (type == FTW_DP)
        ::rmdir(path);
    else
        ::unlink(path);
    return 0;
}

// relative is empty for the root itself. Entries come in the order readdir gives them, unsorted.
void walkFolder(const std::string& root, const std::string& relative,
                const std::function<bool(const std::string&, Kind)>& visit)
{
    DIR* dir = ::opendir((relative.empty() ? root : root + '/' + relative).c_str());
    if (!dir)
        return;
    // The names are collected and the folder closed before any recursion, so a deep tree does not
    // hold one open descriptor per level.
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    for (const std::string& name : names) {
        const std::string child = relative.empty() ? name : relative + '/' + name;
        struct stat st {};
        if (::lstat((root + '/' + child).c_str(), &st) != 0)
            continue;
        // Whatever is neither a link nor a folder counts as a File, pipes and devices included.
        const Kind kind = S_ISLNK(st.st_mode) ? Kind::Link : S_ISDIR(st.st_mode) ? Kind::Folder : Kind::File;
        if (visit(child, kind) && kind == Kind::Folder)
            walkFolder(root, child, visit);
    }
}

} // namespace

bool exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

bool isDirectory(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<std::string> linkTarget(const std::string& path)
{
    // readlink adds no terminating zero, so the string is cut to the returned length.
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    if (length < 0)
        return std::nullopt;
    target.resize(size_t(length));
    return target;
}

// Every component must exist, otherwise the result is empty.
std::optional<std::string> realPath(const std::string& path)
{
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved)
        return std::nullopt;
    std::string result(resolved);
    std::free(resolved);
    return result;
}

// An empty file gives an empty string, which differs from the empty optional of a failure. problem
// may be null.
std::optional<std::string> readFile(const std::string& path, std::string* problem)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (problem)
            *problem = std::strerror(errno);
        return std::nullopt;
    }
    std::string data;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            if (problem)
                *problem = std::strerror(errno);
            ::close(fd);
            return std::nullopt;
        }
        data.append(buffer, size_t(got));
    }
    ::close(fd);
    return data;
}

// The temporary file sits in the target's own folder because rename works only within one file
// system. Readers see either the old content or the complete new one. problem must not be null.
bool writeAside(const std::string& path, const std::string& data, std::string* problem)
{
    std::string temp = folderOf(path) + "/." + nameOf(path) + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        *problem = std::strerror(errno);
        return false;
    }
    int code = 0;
    // write may take only part of the data, so the loop goes on from done. An interrupted call
    // changes neither code nor done and is simply repeated.
    for (size_t done = 0; done < data.size() && code == 0;) {
        const ssize_t put = ::write(fd, data.data() + done, data.size() - done);
        if (put < 0 && errno != EINTR)
            code = errno;
        else if (put > 0)
            done += size_t(put);
    }
    // mkostemp creates the file readable by its owner only, hence the wider mode before it is put
    // in place.
    if (code == 0 && ::fchmod(fd, 0644) != 0)
        code = errno;
    // Some write errors surface only on close, so this is checked before the rename. An earlier
    // error is kept.
    if (::close(fd) != 0 && code == 0)
        code = errno;
    if (code == 0 && ::rename(temp.c_str(), path.c_str()) != 0)
        code = errno;
    if (code != 0) {
        ::unlink(temp.c_str());
        *problem = std::strerror(code);
        return false;
    }
    return true;
}

void removeItem(const std::string& path)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return;
    // FTW_DEPTH visits contents before their folder, and FTW_PHYS reports links instead of
    // following them.
    if (S_ISDIR(st.st_mode))
        ::nftw(path.c_str(), removeEntry, 32, FTW_DEPTH | FTW_PHYS);
    else
        ::unlink(path.c_str());
}

// Creates parents first by recursion, which ends at an existing folder, at the latest "/" or ".".
bool makePath(const std::string& path)
{
    if (isDirectory(path))
        return true;
    const std::string parent = folderOf(path);
    if (parent != path && !parent.empty() && !makePath(parent))
        return false;
    // EEXIST is accepted if a folder is there now, as when another process created it in the
    // meantime.
    return ::mkdir(path.c_str(), 0755) == 0 || (errno == EEXIST && isDirectory(path));
}

// Trailing slashes are ignored: "/a/b/" gives "/a", "/b" gives "/", and "b" gives ".".
std::string folderOf(const std::string& path)
{
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    const auto slash = trimmed.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : trimmed.substr(0, slash);
}

// "/a/b/" gives "b"; for "/" the result is empty, which isPlacedInside refuses.
std::string nameOf(const std::string& path)
{
    std::string trimmed = path;
    while (trimmed.size() > 1 && trimmed.back() == '/')
        trimmed.pop_back();
    const auto slash = trimmed.rfind('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

std::string absoluteFolderOf(const std::string& path)
{
    const std::string folder = folderOf(path);
    if (!folder.empty() && folder[0] == '/')
        return folder;
    char* here = ::getcwd(nullptr, 0);
    std::string absolute = here ? std::string(here) : std::string();
    std::free(here);
    return folder == "." ? absolute : absolute + '/' + folder;
}

// Only the parent folder is resolved, so the item itself need not exist yet. resolvesInside, by
// contrast, needs the path itself to exist.
bool isPlacedInside(const std::string& path, const std::string& folder)
{
    const std::string name = nameOf(path);
    if (name.empty() || name == "." || name == ".." || name == "/")
        return false;
    const auto parent = realPath(absoluteFolderOf(path));
    const auto root = realPath(folder);
    return parent && root && isSameOrInside(*parent, *root);
}

bool resolvesInside(const std::string& path, const std::string& folder)
{
    const auto resolved = realPath(path);
    const auto root = realPath(folder);
    return resolved && root && isSameOrInside(*resolved, *root);
}

void walk(const std::string& root, const std::function<bool(const std::string&, Kind)>& visit)
{
    walkFolder(root, std::string(), visit);
}

} // namespace files

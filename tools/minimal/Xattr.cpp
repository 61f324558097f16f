// xattr [-l] [-r] [-c] PATH…: lists (default) or, with -c, clears the
// extended attributes of each path, through whole folders with -r. Links are
// never followed.
#include "tools/minimal/MinimalTools.h"

#include <cstdio>
#include <ftw.h>
#include <string>
#include <sys/stat.h>
#include <sys/xattr.h>

namespace {

// Asks for the size first, then for the list itself. No attributes is a success with an empty
// result; ok tells that apart from a failure. If the list outgrows the buffer between the two
// calls, the second one fails and so does this.
std::vector<std::string> attributeNames(const char* path, bool* ok)
{
    *ok = true;
    const ssize_t size = ::llistxattr(path, nullptr, 0);
    if (size <= 0) {
        *ok = size == 0;
        return {};
    }
    std::string list(size_t(size), '\0');
    const ssize_t got = ::llistxattr(path, list.data(), list.size());
    if (got < 0) {
        *ok = false;
        return {};
    }
    std::vector<std::string> names;
    // The kernel returns names one after another, each ended by NUL: "user.a" and "user.b" take 14
    // bytes and are read at 0 and 7. The bound is what the second call returned, which may be less
    // than the first announced.
    for (size_t at = 0; at < size_t(got);) {
        const std::string name(list.c_str() + at);
        if (!name.empty())
            names.push_back(name);
        at += name.size() + 1;
    }
    return names;
}

bool clearOne(const char* path)
{
    bool ok = true;
    // The removal stands before "&& ok" so that it is still tried after an earlier one failed.
    // When listing fails there is nothing to loop over and ok stays false.
    for (const std::string& name : attributeNames(path, &ok))
        ok = ::lremovexattr(path, name.c_str()) == 0 && ok;
    return ok;
}

// The nftw callback has no parameter for caller data, so the outcome of a walk is collected here.
// It is set back to true for each path.
bool g_cleared = true;

int clearVisited(const char* path, const struct stat*, int, FTW*)
{
    // Clears first and combines afterwards, so one failure does not spare the remaining entries;
    // returning 0 keeps the walk going.
    g_cleared = clearOne(path) && g_cleared;
    return 0;
}

} // namespace

int minimalXattr(const std::vector<std::string>& args)
{
    bool clear = false, recursive = false;
    std::vector<std::string> paths;
    for (const std::string& arg : args) {
        // Flags can be joined, as in -rc, and may come after paths. A lone "-" counts as a path.
        if (arg.size() > 1 && arg[0] == '-') {
            for (const char flag : arg.substr(1)) {
                if (flag == 'c')
                    clear = true;
                else if (flag == 'r')
                    recursive = true;
                else if (flag != 'l') {
                    std::fprintf(stderr, "xattr: unknown option -%c\n", flag);
                    return 2;
                }
            }
        } else {
            paths.push_back(arg);
        }
    }
    if (paths.empty()) {
        std::fputs("usage: xattr [-lrc] file [file ...]\n", stderr);
        return 2;
    }
    int status = 0;
    for (const std::string& path : paths) {
        struct stat st {};
        // Examines the link itself, so a link whose target is gone still counts as present. A
        // missing path sets the status to 1, and the others are still handled.
        if (::lstat(path.c_str(), &st) != 0) {
            std::fprintf(stderr, "xattr: No such file: %s\n", path.c_str());
            status = 1;
            continue;
        }
        if (clear) {
            g_cleared = true;
            // FTW_PHYS keeps the walk from following links, and 32 limits the folders it holds
            // open at once. A path that is not a folder is cleared directly, even with -r.
            if (recursive && S_ISDIR(st.st_mode))
                ::nftw(path.c_str(), clearVisited, 32, FTW_PHYS);
            else
                g_cleared = clearOne(path.c_str());
            if (!g_cleared) {
                std::fprintf(stderr, "xattr: [Errno 1] Operation not permitted: '%s'\n", path.c_str());
                status = 1;
            }
            continue;
        }
        bool ok = true;
        for (const std::string& name : attributeNames(path.c_str(), &ok))
            std::printf("%s\n", name.c_str());
    }
    return status;
}

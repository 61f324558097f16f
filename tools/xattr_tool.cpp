// xattr [-l] [-r] [-c] PATH…: lists (default) or, with -c, clears the
// extended attributes of each path, through whole folders with -r. Links are
// never followed.
#include "tools/Tools.h"
#include "platform/DirectoryEnumerator.h"
#include "platform/ExtendedAttributes.h"

#include <cstdio>

// Arguments are read completely before a path is touched, so an unknown flag returns 2 with
// nothing cleared or listed.
int toolXattr(const QStringList& args)
{
    bool clear = false, recursive = false;
    QStringList paths;
    for (const QString& arg : args) {
        // A word of several flags such as -cr is taken letter by letter; "-" alone is treated as a
        // path.
        if (arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
            for (const QChar flag : arg.mid(1)) {
                if (flag == QLatin1Char('c'))
                    clear = true;
                else if (flag == QLatin1Char('r'))
                    recursive = true;
                else if (flag != QLatin1Char('l')) {
                    std::fprintf(stderr, "xattr: unknown option -%c\n", flag.toLatin1());
                    return 2;
                }
            }
        } else {
            paths << arg;
        }
    }
    if (paths.isEmpty()) {
        std::fputs("usage: xattr [-lrc] file [file ...]\n", stderr);
        return 2;
    }
    int status = 0;
    for (const QString& path : paths) {
        // A missing path is reported and makes the final status 1, but the paths after it are
        // still processed.
        if (!platform::fileExists(path)) {
            std::fprintf(stderr, "xattr: No such file: %s\n", qPrintable(path));
            status = 1;
            continue;
        }
        if (clear) {
            // Whether to descend into folders is left to this call; the listing below does not use
            // the recursive flag and covers just the path itself.
            if (!platform::clearExtendedAttributes(path, recursive)) {
                std::fprintf(stderr, "xattr: [Errno 1] Operation not permitted: '%s'\n", qPrintable(path));
                status = 1;
            }
            continue;
        }
        // An absent result is replaced by an empty list, which prints no lines. value_or returns
        // its list by value, so it lives until the loop ends.
        for (const QString& name : platform::extendedAttributeNames(path).value_or(QStringList()))
            std::printf("%s\n", qPrintable(name));
    }
    return status;
}

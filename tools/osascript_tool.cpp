#include "tools/Tools.h"

#include <cstdio>

int toolOsascript(const QStringList&)
{
    std::fputs("osascript: not available yet\n", stderr);
    return 1;
}

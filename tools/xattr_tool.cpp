#include "tools/Tools.h"

#include <cstdio>

int toolXattr(const QStringList&)
{
    std::fputs("xattr: not available yet\n", stderr);
    return 1;
}

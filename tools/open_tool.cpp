#include "tools/Tools.h"

#include <cstdio>

int toolOpen(const QStringList&)
{
    std::fputs("open: not available yet\n", stderr);
    return 1;
}

#include "tools/Tools.h"

#include <cstdio>

int toolDefaults(const QStringList&)
{
    std::fputs("defaults: not available yet\n", stderr);
    return 1;
}

#include "tools/Tools.h"

#include <cstdio>

int toolIconutil(const QStringList&)
{
    std::fputs("iconutil: not available yet\n", stderr);
    return 1;
}

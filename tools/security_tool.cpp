#include "tools/Tools.h"

#include <cstdio>

int toolSecurity(const QStringList&)
{
    std::fputs("security: not available yet\n", stderr);
    return 1;
}

#include "tools/Tools.h"

#include <cstdio>

int toolCodesign(const QStringList&)
{
    std::fputs("codesign: not available yet\n", stderr);
    return 1;
}

// The tools a profile-app build runs (iconutil, xattr, security, codesign) in
// plain C++ over the property-list library: without Qt a run starts in a few
// milliseconds, where the Qt builds of the tool program spend most of theirs
// loading libraries. The Qt builds hand these four over to this one.
#include "tools/minimal/MinimalTools.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::string name = argc > 0 ? argv[0] : "";
    if (const auto slash = name.rfind('/'); slash != std::string::npos)
        name.erase(0, slash + 1);
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (name == "corvelle-tool-min" && !args.empty()) {
        name = args.front();
        args.erase(args.begin());
    }
    if (name == "iconutil")
        return minimalIconutil(args);
    if (name == "xattr")
        return minimalXattr(args);
    if (name == "codesign")
        return minimalCodesign(args);
    if (name == "security")
        return minimalSecurity(args);
    std::fprintf(stderr, "corvelle-tool-min: unknown tool %s\n", name.c_str());
    return 64;
}

// security find-identity [-v] [-p codesigning]: lists the code-signing
// identities of this machine the way the real tool prints them.
#include "tools/minimal/Keychain.h"
#include "tools/minimal/MinimalTools.h"

#include <cstdio>

// Only find-identity is known; another command, or none, gives 1, and a bad option gives 2. The
// option -v is accepted but changes nothing in the list.
int minimalSecurity(const std::vector<std::string>& args)
{
    if (args.empty() || args.front() != "find-identity") {
        std::fprintf(stderr, "security: unknown command %s\n", args.empty() ? "" : args.front().c_str());
        return 1;
    }
    for (size_t i = 1; i < args.size(); ++i) {
        // A trailing -p without a value fails this test and is reported below as an unknown
        // option.
        if (args[i] == "-p" && i + 1 < args.size()) {
            // Another policy ends the run at once with status 0 and an empty result; arguments
            // after it are not looked at.
            if (args[++i] != "codesigning") {
                std::fputs("\n     0 valid identities found\n", stdout);
                return 0;
            }
        } else if (args[i] != "-v") {
            std::fprintf(stderr, "security: find-identity: unknown option %s\n", args[i].c_str());
            return 2;
        }
    }
    const std::vector<SigningIdentity> identities = keychainIdentities();
    int index = 0;
    for (const SigningIdentity& identity : identities)
        std::printf("  %d) %s \"%s\"\n", ++index, identity.hash.c_str(), identity.name.c_str());
    std::printf("     %zu valid identities found\n", identities.size());
    return 0;
}

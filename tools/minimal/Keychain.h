#pragma once
#include <optional>
#include <string>
#include <vector>

// The code-signing identities of this machine. There is no keychain here: the
// identities are the lines of ~/Library/Keychains/codesigning-identities.txt,
// each "<40 hexadecimal digits of the SHA-1 hash> <certificate name>"; blank
// lines and lines starting with "#" are skipped. No file, no identity.
struct SigningIdentity {
    std::string hash; // upper case
    std::string name;
};

std::vector<SigningIdentity> keychainIdentities();
// The identity a --sign argument names: its hash (any case) or a name it is
// part of. Nothing for an unknown identity.
std::optional<SigningIdentity> findSigningIdentity(const std::string& wanted);

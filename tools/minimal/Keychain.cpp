/*
 * Reads signing identities from a text file under the home folder and finds one by hash or name.
 * Each usable line holds 40 hexadecimal digits, white space and a name; other lines are skipped.
 * The file is read anew on every lookup, and one that cannot be read counts as holding no
 * identities.
 */
#include "tools/minimal/Keychain.h"
#include "tools/minimal/Files.h"

#include <cctype>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace {

// An unset or empty HOME falls back to the user database.
std::string homeDirectory()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    const passwd* user = ::getpwuid(::getuid());
    return user && user->pw_dir ? user->pw_dir : "";
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string trimmed(const std::string& text)
{
    size_t begin = 0, end = text.size();
    while (begin < end && isSpace(text[begin]))
        ++begin;
    while (end > begin && isSpace(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

std::string upper(std::string text)
{
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

std::vector<SigningIdentity> keychainIdentities()
{
    const auto content = files::readFile(homeDirectory() + "/Library/Keychains/codesigning-identities.txt");
    if (!content)
        return {};
    std::vector<SigningIdentity> identities;
    size_t start = 0;
    // With <= a last line without a newline is still handled; after a final newline the extra
    // empty line is skipped.
    while (start <= content->size()) {
        size_t end = content->find('\n', start);
        if (end == std::string::npos)
            end = content->size();
        const std::string line = trimmed(content->substr(start, end - start));
        start = end + 1;
        // 42 is the shortest useful line: 40 digits, one separator and one character of name.
        if (line.empty() || line[0] == '#' || line.size() < 42)
            continue;
        bool hex = true;
        for (size_t i = 0; i < 40; ++i)
            hex = hex && std::isxdigit(static_cast<unsigned char>(line[i]));
        if (!hex || !isSpace(line[40]))
            continue;
        const std::string name = trimmed(line.substr(40));
        if (!name.empty())
            identities.push_back({upper(line.substr(0, 40)), name});
    }
    return identities;
}

std::optional<SigningIdentity> findSigningIdentity(const std::string& wanted)
{
    if (wanted.empty())
        return std::nullopt;
    const std::vector<SigningIdentity> identities = keychainIdentities();
    // An exact hash anywhere in the list wins over a partial name. Among names, the first in file
    // order that contains the text is taken, with case respected.
    for (const SigningIdentity& identity : identities)
        if (identity.hash == upper(wanted))
            return identity;
    for (const SigningIdentity& identity : identities)
        if (identity.name.find(wanted) != std::string::npos)
            return identity;
    return std::nullopt;
}

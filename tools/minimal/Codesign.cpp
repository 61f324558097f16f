// codesign --force [--identifier ID] --sign IDENTITY PATH…
// codesign --verify PATH…
// A bundle (a folder with Contents/Info.plist) is sealed: the SHA-256 of every
// file under Contents, and the target of every link, goes into
// Contents/_CodeSignature/CodeResources with the identity and identifier. A
// single file keeps its signature in extended attributes, or, when the file
// shares its data with other names (a hard link into another bundle), in a
// file beside it, so that signing one name never marks the others. --verify
// recomputes the seal and compares. Identities other than "-" (ad hoc) must
// be known to the keychain, as with the real tool.
#include "tools/minimal/Files.h"
#include "tools/minimal/Keychain.h"
#include "tools/minimal/MinimalTools.h"
#include "tools/minimal/PlistFile.h"
#include "tools/minimal/Sha256.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sys/stat.h>
#include <sys/xattr.h>

namespace {

// computeSeal leaves this folder out and signBundle writes into it, so both must use the same name
// or the seal would have to cover itself.
const std::string kSealFolder = "_CodeSignature";
const char* const kIdentityAttribute = "user.codesign.identity";
const char* const kIdentifierAttribute = "user.codesign.identifier";
// storedFileHash looks for this attribute first, so its presence alone marks a single file as
// signed.
const char* const kHashAttribute = "user.codesign.sha256";

// Returns 1 so that callers can print the reason and hand back the exit status in one statement.
int fail(const std::string& message)
{
    std::fprintf(stderr, "%s\n", message.c_str());
    return 1;
}

// Each byte gives two lowercase digits, high half first: 0xa7 becomes "a7". The casts matter where
// char is signed, since a byte above 0x7f would otherwise turn into a negative index.
std::string hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const char byte : bytes) {
        out.push_back(digits[static_cast<unsigned char>(byte) >> 4]);
        out.push_back(digits[static_cast<unsigned char>(byte) & 0x0f]);
    }
    return out;
}

// The digest comes back as raw bytes, not text. Bundle seals store it that way in a data node,
// while single files pass it through hex first.
std::optional<std::string> sha256(const std::string& path)
{
    const auto digest = Sha256::ofFile(path);
    if (!digest)
        return std::nullopt;
    return std::string(reinterpret_cast<const char*>(digest->data()), digest->size());
}

std::string sealPath(const std::string& bundle)
{
    return bundle + "/Contents/" + kSealFolder + "/CodeResources";
}

// What the seal records of one entry: a file's hash or a link's target.
struct Sealed {
    enum Kind { Hash, Link, Other } kind = Other;
    std::string value;
    // An entry of kind Other is unequal even to another Other, so a seal entry that could not be
    // understood makes verify fail instead of matching by accident.
    bool operator==(const Sealed& other) const { return kind != Other && kind == other.kind && value == other.value; }
};
using Seal = std::map<std::string, Sealed>;

// Every entry under Contents but the seal itself: files by their hash, links
// by their target (never followed), folders implied by their contents.
std::optional<Seal> computeSeal(const std::string& bundle, std::string* problem)
{
    const std::string contents = bundle + "/Contents";
    Seal seal;
    bool ok = true;
    // The visitor's answer only matters for folders: false keeps walk from entering them. Folders
    // get no entry of their own, so an empty folder leaves no trace in the seal.
    files::walk(contents, [&](const std::string& relative, files::Kind kind) {
        // The comparison is with the path relative to Contents, so only the top-level signature
        // folder is left out; one deeper down, as in Frameworks/X/_CodeSignature, is hashed like
        // other content. Once a read has failed, the rest of the walk does nothing, and problem
        // keeps naming the first file that failed.
        if (!ok || relative == kSealFolder)
            return false;
        const std::string path = contents + '/' + relative;
        if (kind == files::Kind::Link) {
            // A link whose target cannot be read is recorded with an empty target; unlike an
            // unreadable file it does not stop the seal.
            seal[relative] = {Sealed::Link, files::linkTarget(path).value_or(std::string())};
        } else if (kind == files::Kind::File) {
            const auto hash = sha256(path);
            if (!hash) {
                *problem = bundle + ": cannot read " + relative;
                ok = false;
            } else {
                seal[relative] = {Sealed::Hash, *hash};
            }
        }
        return true;
    });
    if (!ok)
        return std::nullopt;
    return seal;
}

// Builds a dictionary with exactly one key, the form sealedEntries insists on when reading back.
// computeSeal produces only hashes and links, so everything that is not a hash is written as a
// link. The caller takes over the node.
plist_t sealEntryNode(const Sealed& entry)
{
    plist_t node = plist_new_dict();
    if (entry.kind == Sealed::Hash)
        plist_dict_set_item(node, "hash2", plist_new_data(entry.value.data(), entry.value.size()));
    else
        plist_dict_set_item(node, "symlink", plistfile::storableString(entry.value));
    return node;
}

// The entries of a seal file as they were written; an entry of another form
// never matches.
Seal sealedEntries(plist_t files2)
{
    Seal sealed;
    if (!files2 || plist_get_node_type(files2) != PLIST_DICT)
        return sealed;
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(files2, &it);
    // The iterator has no separate end test: a null value means that the entries are used up. Keys
    // are copies to be freed here, whereas the values still belong to files2.
    for (;;) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(files2, it, &key, &value);
        if (!value) {
            std::free(key);
            break;
        }
        // Starts as Other and stays so unless one of the two known forms is found. The key is
        // stored all the same, so verify reports such an entry as modified, not as added.
        Sealed entry;
        // An entry with further keys beside "hash2" or "symlink" is not accepted, since
        // sealEntryNode writes just one.
        if (plist_get_node_type(value) == PLIST_DICT && plist_dict_get_size(value) == 1) {
            const plist_t hash = plist_dict_get_item(value, "hash2");
            if (hash && plist_get_node_type(hash) == PLIST_DATA) {
                char* data = nullptr;
                uint64_t length = 0;
                plist_get_data_val(hash, &data, &length);
                // The length is passed explicitly because a raw digest may contain zero bytes, at
                // which a plain C string would end.
                entry = {Sealed::Hash, std::string(data ? data : "", data ? size_t(length) : 0)};
                std::free(data);
            } else if (const auto target = plistfile::stringValue(value, "symlink")) {
                entry = {Sealed::Link, *target};
            }
        }
        sealed[key] = entry;
        std::free(key);
    }
    std::free(it);
    return sealed;
}

// Checks the bundle's form first, then computes the whole seal in memory, and only then touches
// the signature folder. A bundle with an unreadable file therefore keeps the seal it had. Returns
// 0, or 1 after printing the reason.
int signBundle(const std::string& bundle, const SigningIdentity& identity, const std::string& identifier, bool force)
{
    const std::string contents = bundle + "/Contents";
    const plistfile::Holder info = plistfile::read(contents + "/Info.plist");
    const auto executable = plistfile::stringValue(static_cast<plist_t>(info.get()), "CFBundleExecutable");
    // Contents may be a link, but it must not lead out of the bundle, because files below it are
    // about to be written. The executable named in Info.plist has to be present under MacOS.
    if (!files::resolvesInside(contents, bundle) || !executable || executable->empty()
        || !files::exists(contents + "/MacOS/" + *executable))
        return fail(bundle + ": bundle format unrecognized, invalid, or unsuitable");
    if (!force && files::exists(sealPath(bundle)))
        return fail(bundle + ": is already signed");

    std::string problem;
    const auto entries = computeSeal(bundle, &problem);
    if (!entries)
        return fail(problem);
    // This node has no holder of its own: setting it into root below hands it over, and the seal
    // holder then frees the whole tree.
    plist_t files2 = plist_new_dict();
    for (const auto& [relative, entry] : *entries)
        plist_dict_set_item(files2, relative.c_str(), sealEntryNode(entry));
    const plistfile::Holder seal(plist_new_dict());
    const auto root = static_cast<plist_t>(seal.get());
    plist_dict_set_item(root, "files2", files2);
    // An identifier from the command line wins; without one the bundle's CFBundleIdentifier is
    // used, and an empty string if that is absent too.
    plist_dict_set_item(root, "identifier",
                        plistfile::storableString(
                            identifier.empty()
                                ? plistfile::stringValue(static_cast<plist_t>(info.get()), "CFBundleIdentifier")
                                      .value_or(std::string())
                                : identifier));
    plist_dict_set_item(root, "identity", plistfile::storableString(identity.hash));

    const std::string folder = contents + '/' + kSealFolder;
    if (files::linkTarget(folder) || (files::exists(folder) && !files::isDirectory(folder)))
        files::removeItem(folder); // a stray link or file in its place is replaced, never written through
    files::makePath(folder);
    // Has to come after makePath, because the check resolves the signature folder and fails when
    // it does not exist. A folder that could not be created is therefore reported here as well.
    if (!files::isPlacedInside(sealPath(bundle), bundle))
        return fail(bundle + ": cannot write the signature: " + sealPath(bundle) + " lies outside the bundle");
    if (!files::writeAside(sealPath(bundle), plistfile::toXml(root), &problem))
        return fail(bundle + ": cannot write the signature: " + sealPath(bundle) + ": " + problem);
    return 0;
}

// For /a/b/tool this gives /a/b/.tool.codesign. A relative path is first placed under the current
// folder.
std::string sidecarPath(const std::string& path)
{
    return files::absoluteFolderOf(path) + "/." + files::nameOf(path) + ".codesign";
}

// Asks for the size first and then fetches the value. If the attribute grows between the two calls
// the second one fails, which counts as no attribute; if it shrinks, the string is cut to what was
// really read.
std::optional<std::string> attribute(const std::string& path, const char* name)
{
    const ssize_t size = ::getxattr(path.c_str(), name, nullptr, 0);
    if (size < 0)
        return std::nullopt;
    std::string value(size_t(size), '\0');
    const ssize_t got = ::getxattr(path.c_str(), name, value.data(), value.size());
    if (got < 0)
        return std::nullopt;
    value.resize(size_t(got));
    return value;
}

// Flag 0 creates the attribute or replaces an existing one, which signing again with --force
// relies on.
bool setAttribute(const std::string& path, const char* name, const std::string& value)
{
    return ::setxattr(path.c_str(), name, value.data(), value.size(), 0) == 0;
}

// The stored hash (hexadecimal) of a signed single file, from its attributes or its sidecar.
std::optional<std::string> storedFileHash(const std::string& path)
{
    // The attribute takes precedence; the sidecar is consulted only when there is none.
    if (const auto stored = attribute(path, kHashAttribute))
        return stored;
    const plistfile::Holder sidecar = plistfile::read(sidecarPath(path));
    return plistfile::stringValue(static_cast<plist_t>(sidecar.get()), "sha256");
}

// Without --force, a hash found in either place stops the signing. The link count then decides
// where the new signature goes: attributes belong to the file's data and show under every name, a
// sidecar belongs to one name.
int signFile(const std::string& path, const SigningIdentity& identity, const std::string& identifier, bool force)
{
    if (!force && storedFileHash(path))
        return fail(path + ": is already signed");
    const auto hash = sha256(path);
    if (!hash)
        return fail(path + ": No such file or directory");
    const std::string name = identifier.empty() ? files::nameOf(path) : identifier;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && st.st_nlink > 1) {
        const plistfile::Holder sidecar(plist_new_dict());
        const auto root = static_cast<plist_t>(sidecar.get());
        plist_dict_set_item(root, "identifier", plistfile::storableString(name));
        plist_dict_set_item(root, "identity", plistfile::storableString(identity.hash));
        plist_dict_set_item(root, "sha256", plistfile::storableString(hex(*hash)));
        std::string problem;
        if (!files::writeAside(sidecarPath(path), plistfile::toXml(root), &problem))
            return fail(path + ": cannot store the signature: " + sidecarPath(path) + ": " + problem);
        return 0;
    }
    // Drops a sidecar left from a time when the file had several names, so that the signature is
    // not kept in two places.
    files::removeItem(sidecarPath(path));
    if (!setAttribute(path, kHashAttribute, hex(*hash)) || !setAttribute(path, kIdentityAttribute, identity.hash)
        || !setAttribute(path, kIdentifierAttribute, name))
        return fail(path + ": cannot store the signature");
    return 0;
}

// Single files are compared by hash alone. For a bundle the seal is computed afresh and compared
// with the stored one in both directions. The first difference ends the check, and the result is 0
// or 1.
int verify(const std::string& path)
{
    if (!files::exists(path))
        return fail(path + ": No such file or directory");
    if (!files::isDirectory(path)) {
        const auto stored = storedFileHash(path);
        if (!stored)
            return fail(path + ": code object is not signed at all");
        const auto hash = sha256(path);
        if (!hash || hex(*hash) != *stored)
            return fail(path + ": invalid signature (code or signature have been modified)");
        return 0;
    }
    const plistfile::Holder seal = plistfile::read(sealPath(path));
    if (!seal)
        return fail(path + ": code object is not signed at all");
    std::string problem;
    const auto entries = computeSeal(path, &problem);
    if (!entries)
        return fail(problem);
    const auto root = static_cast<plist_t>(seal.get());
    // A seal file whose root is not a dictionary yields an empty set of entries, so the first file
    // found under Contents is then reported as added.
    const Seal sealed = sealedEntries(plist_get_node_type(root) == PLIST_DICT ? plist_dict_get_item(root, "files2")
                                                                              : nullptr);
    // This pass finds missing and changed entries, the next one additions. With a and b sealed but
    // a and c present, b is reported missing and c is never reached.
    for (const auto& [relative, entry] : sealed) {
        const auto found = entries->find(relative);
        if (found == entries->end())
            return fail(path + ": a sealed resource is missing or invalid\nfile missing: " + relative);
        if (!(found->second == entry))
            return fail(path + ": a sealed resource is missing or invalid\nfile modified: " + relative);
    }
    for (const auto& [relative, entry] : *entries)
        if (!sealed.count(relative))
            return fail(path + ": a sealed resource is missing or invalid\nfile added: " + relative);
    return 0;
}

} // namespace

// Reads all options before acting, so their order relative to the paths does not matter. An option
// that needs a value but stands last falls through to the unrecognized-option message, and a lone
// "-" counts as a path.
int minimalCodesign(const std::vector<std::string>& args)
{
    bool force = false, verifying = false;
    std::optional<std::string> identity;
    std::string identifier;
    std::vector<std::string> paths;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--force" || arg == "-f")
            force = true;
        else if (arg == "--verify" || arg == "-v")
            verifying = true;
        else if ((arg == "--sign" || arg == "-s") && i + 1 < args.size())
            identity = args[++i];
        else if ((arg == "--identifier" || arg == "-i") && i + 1 < args.size())
            identifier = args[++i];
        else if (arg == "--deep" || arg.compare(0, 9, "--verbose") == 0)
            continue;
        else if (arg.size() > 1 && arg[0] == '-')
            return fail("codesign: unrecognized option `" + arg + "'");
        else
            paths.push_back(arg);
    }
    // Exactly one of verifying and signing must be asked for; both together or neither gives the
    // usage text.
    if (paths.empty() || verifying == identity.has_value())
        return fail("Usage: codesign -s identity [-fv*] [-i identifier] path ...\n"
                    "       codesign -v [-v*] path ...");
    // Verification goes through all paths and returns the worst status, so each bad path gets its
    // message. Signing below stops at the first failure and leaves the paths before it signed.
    if (verifying) {
        int status = 0;
        for (const std::string& path : paths)
            status = std::max(status, verify(path));
        return status;
    }
    // For ad hoc signing the hash field itself holds "-", and that is what ends up stored as the
    // identity. The keychain is not asked.
    SigningIdentity signer {"-", std::string()};
    if (*identity != "-") {
        const auto found = findSigningIdentity(*identity);
        if (!found)
            return fail(*identity + ": no identity found");
        signer = *found;
    }
    for (const std::string& path : paths) {
        if (!files::exists(path))
            return fail(path + ": No such file or directory");
        const int status = files::isDirectory(path) ? signBundle(path, signer, identifier, force)
                                                    : signFile(path, signer, identifier, force);
        if (status != 0)
            return status;
    }
    return 0;
}

// codesign --force [--identifier ID] --sign IDENTITY PATH…
// codesign --verify PATH…
// A bundle (a folder with Contents/Info.plist) is sealed: the SHA-256 of every
// file under Contents, and the target of every link, goes into
// Contents/_CodeSignature/CodeResources with the identity and identifier. A
// single file keeps its signature in extended attributes, or, when the file
// shares its data with other names (a hard link into another bundle), in a
// file beside it, so that signing one name never marks the others. --verify recomputes
// the seal and compares. Identities other than "-" (ad hoc) must be known to
// the keychain, as with the real tool.
#include "tools/Keychain.h"
#include "tools/Tools.h"
#include "platform/ContainedFiles.h"
#include "platform/DirectoryEnumerator.h"
#include "platform/ExtendedAttributes.h"
#include "platform/FileOperations.h"
#include "platform/HardLinks.h"
#include "platform/Paths.h"
#include "platform/PropertyList.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

const QString kSealFolder = QStringLiteral("_CodeSignature");
// Linux lets ordinary programs set extended attributes in the "user." namespace. Of these three,
// only the hash is read back, by storedFileHash.
const QString kIdentityAttribute = QStringLiteral("user.codesign.identity");
const QString kIdentifierAttribute = QStringLiteral("user.codesign.identifier");
const QString kHashAttribute = QStringLiteral("user.codesign.sha256");

int fail(const QString& message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    return 1;
}

// Gives the 32 raw bytes of the digest, or nothing when the file cannot be opened or read to its
// end. Bundle seals store these bytes as they are, while single files store them as 64 hexadecimal
// characters, so the two forms must not be mixed in a comparison.
std::optional<QByteArray> sha256(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return std::nullopt;
    return hash.result();
}

// Any folder takes the bundle path; signBundle then checks that it really has the layout of one.
bool isBundle(const QString& path)
{
    return QFileInfo(path).isDir();
}

QString sealPath(const QString& bundle)
{
    return platform::joinPath(bundle, QStringLiteral("Contents/") + kSealFolder + QStringLiteral("/CodeResources"));
}

// Every entry under Contents but the seal itself: files by their hash, links
// by their target (never followed), folders implied by their contents.
std::optional<QVariantMap> computeSeal(const QString& bundle, QString* problem)
{
    const QString contents = platform::joinPath(bundle, QStringLiteral("Contents"));
    QVariantMap files;
    platform::DirectoryEnumerator walker(contents);
    while (const auto relative = walker.next()) {
        const QString path = platform::joinPath(contents, *relative);
        // The seal cannot contain its own hash, so its folder is left out, both when signing and
        // when verifying. The comparison is with the whole relative path: only
        // Contents/_CodeSignature is skipped, and a folder of that name deeper down, in a nested
        // bundle, is sealed like other content.
        if (*relative == kSealFolder) {
            walker.skipDescendants();
            continue;
        }
        // Links are handled before folders and files, so that a link to either is recorded by its
        // target alone.
        if (const auto target = platform::symbolicLinkTarget(path)) {
            files.insert(*relative, QVariantMap{{QStringLiteral("symlink"), *target}});
            continue;
        }
        // A folder gets no entry of its own, so adding or removing an empty one does not change
        // the seal.
        if (walker.currentIsDirectory())
            continue;
        // One unreadable file gives up the whole seal, since a partial one would later report that
        // file as added or missing.
        const auto hash = sha256(path);
        if (!hash) {
            *problem = QStringLiteral("%1: cannot read %2").arg(bundle, *relative);
            return std::nullopt;
        }
        files.insert(*relative, QVariantMap{{QStringLiteral("hash2"), *hash}});
    }
    return files;
}

// Checks the layout, computes the seal over the present contents and writes it last, so a failure
// before that point leaves an existing signature as it was.
int signBundle(const QString& bundle, const SigningIdentity& identity, const QString& identifier, bool force)
{
    const QString contents = platform::joinPath(bundle, QStringLiteral("Contents"));
    const auto info = platform::readPropertyListFile(platform::joinPath(contents, QStringLiteral("Info.plist")));
    const QVariantMap dictionary = info ? info->toMap() : QVariantMap();
    const QString executable = dictionary.value(QStringLiteral("CFBundleExecutable")).toString();
    // When Info.plist gives no dictionary, the executable's name is empty too, so this one
    // condition also covers a missing property list.
    if (!platform::resolvesInside(contents, bundle) || executable.isEmpty()
        || !platform::fileExists(platform::joinPath(contents, QStringLiteral("MacOS/") + executable)))
        return fail(QStringLiteral("%1: bundle format unrecognized, invalid, or unsuitable").arg(bundle));
    if (!force && platform::fileExists(sealPath(bundle)))
        return fail(QStringLiteral("%1: is already signed").arg(bundle));

    QString problem;
    const auto files = computeSeal(bundle, &problem);
    if (!files)
        return fail(problem);
    QVariantMap seal;
    seal.insert(QStringLiteral("files2"), *files);
    seal.insert(QStringLiteral("identity"), identity.hash);
    // Without --identifier the bundle's own CFBundleIdentifier is used, which may be an empty
    // string when the key is absent.
    seal.insert(QStringLiteral("identifier"),
                identifier.isEmpty() ? dictionary.value(QStringLiteral("CFBundleIdentifier")).toString() : identifier);

    const QString folder = platform::joinPath(contents, kSealFolder);
    if (platform::symbolicLinkTarget(folder) || (platform::fileExists(folder) && !platform::isDirectory(folder)))
        platform::removeItem(folder); // a stray link or file in its place is replaced, never written through
    QDir().mkpath(folder);
    Error error;
    // The place is tested before the write, so a seal path that would land outside the bundle is
    // refused with nothing written.
    if (!platform::isPlacedInside(sealPath(bundle), bundle)
        || !platform::replaceFile(sealPath(bundle), platform::serializePropertyList(seal), 0644, &error))
        return fail(QStringLiteral("%1: cannot write the signature: %2").arg(bundle, error.message));
    return 0;
}

// For /apps/tool this gives /apps/.tool.codesign. Inside a bundle's Contents such a file is sealed
// like the others, so single files have to be signed before the bundle that holds them.
QString sidecarPath(const QString& path)
{
    const QFileInfo info(path);
    return platform::joinPath(info.absolutePath(), QStringLiteral(".") + info.fileName() + QStringLiteral(".codesign"));
}

// The stored hash of a signed single file, from its attributes or its sidecar.
std::optional<QByteArray> storedFileHash(const QString& path)
{
    // The attribute has precedence; the file beside it is read only when the attribute gives
    // nothing. Both hold the same hexadecimal text.
    if (const auto stored = platform::extendedAttribute(path, kHashAttribute))
        return stored;
    const auto sidecar = platform::readPropertyListFile(sidecarPath(path));
    if (!sidecar || sidecar->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariant hash = sidecar->toMap().value(QStringLiteral("sha256"));
    // A value of another type counts as no signature rather than being converted.
    if (hash.typeId() != QMetaType::QString)
        return std::nullopt;
    return hash.toString().toLatin1();
}

// Chooses where the signature goes by the number of names the file has. Extended attributes belong
// to the data and would show under each hard link, so a file with several names gets a sidecar,
// which belongs to one path.
int signFile(const QString& path, const SigningIdentity& identity, const QString& identifier, bool force)
{
    if (!force && storedFileHash(path))
        return fail(QStringLiteral("%1: is already signed").arg(path));
    const auto hash = sha256(path);
    if (!hash)
        return fail(QStringLiteral("%1: No such file or directory").arg(path));
    const QString name = identifier.isEmpty() ? QFileInfo(path).fileName() : identifier;
    // When the count cannot be found, the file is treated as having a single name.
    if (platform::hardLinkCount(path).value_or(1) > 1) {
        const QVariantMap sidecar{{QStringLiteral("sha256"), QString::fromLatin1(hash->toHex())},
                                  {QStringLiteral("identity"), identity.hash},
                                  {QStringLiteral("identifier"), name}};
        Error error;
        if (!platform::replaceFile(sidecarPath(path), platform::serializePropertyList(sidecar), 0644, &error))
            return fail(QStringLiteral("%1: cannot store the signature: %2").arg(path, error.message));
        return 0;
    }
    // A sidecar from a time when the file had several names would stay behind with an outdated
    // hash.
    platform::removeItem(sidecarPath(path));
    if (!platform::setExtendedAttribute(path, kHashAttribute, hash->toHex())
        || !platform::setExtendedAttribute(path, kIdentityAttribute, identity.hash.toUtf8())
        || !platform::setExtendedAttribute(path, kIdentifierAttribute, name.toUtf8()))
        return fail(QStringLiteral("%1: cannot store the signature").arg(path));
    return 0;
}

// Returns 0 when the contents still match the stored signature, and otherwise prints the first
// difference and returns 1.
int verify(const QString& path)
{
    if (!platform::fileExists(path))
        return fail(QStringLiteral("%1: No such file or directory").arg(path));
    if (!isBundle(path)) {
        const auto stored = storedFileHash(path);
        if (!stored)
            return fail(QStringLiteral("%1: code object is not signed at all").arg(path));
        const auto hash = sha256(path);
        // The digest is turned into hexadecimal to match the stored form.
        if (!hash || hash->toHex() != *stored)
            return fail(QStringLiteral("%1: invalid signature (code or signature have been modified)").arg(path));
        return 0;
    }
    const auto seal = platform::readPropertyListFile(sealPath(path));
    if (!seal)
        return fail(QStringLiteral("%1: code object is not signed at all").arg(path));
    QString problem;
    const auto files = computeSeal(path, &problem);
    if (!files)
        return fail(problem);
    // A seal without a "files2" dictionary gives an empty map here, so the first file found is
    // then reported as added.
    const QVariantMap sealed = seal->toMap().value(QStringLiteral("files2")).toMap();
    // Goes through the sealed entries for what is missing or changed, then through the present
    // ones for what is new. With a and b sealed, and b and c present, the report is that a is
    // missing, and c is not reached.
    for (auto it = sealed.cbegin(); it != sealed.cend(); ++it) {
        if (!files->contains(it.key()))
            return fail(QStringLiteral("%1: a sealed resource is missing or invalid\nfile missing: %2").arg(path, it.key()));
        // Entries are compared as whole dictionaries, so a file replaced by a link counts as
        // modified even if the link leads to the same bytes.
        if (files->value(it.key()) != it.value())
            return fail(QStringLiteral("%1: a sealed resource is missing or invalid\nfile modified: %2").arg(path, it.key()));
    }
    for (auto it = files->cbegin(); it != files->cend(); ++it)
        if (!sealed.contains(it.key()))
            return fail(QStringLiteral("%1: a sealed resource is missing or invalid\nfile added: %2").arg(path, it.key()));
    return 0;
}

} // namespace

int toolCodesign(const QStringList& args)
{
    bool force = false, verifying = false;
    std::optional<QString> identity;
    QString identifier;
    QStringList paths;
    // An option that needs a value but comes last fails its condition and ends as an unrecognized
    // option. A lone "-" outside --sign is taken as a path, because of the size test.
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (arg == QLatin1String("--force") || arg == QLatin1String("-f"))
            force = true;
        else if (arg == QLatin1String("--verify") || arg == QLatin1String("-v"))
            verifying = true;
        else if ((arg == QLatin1String("--sign") || arg == QLatin1String("-s")) && i + 1 < args.size())
            identity = args[++i];
        else if ((arg == QLatin1String("--identifier") || arg == QLatin1String("-i")) && i + 1 < args.size())
            identifier = args[++i];
        else if (arg == QLatin1String("--deep") || arg.startsWith(QLatin1String("--verbose")))
            continue;
        else if (arg.startsWith(QLatin1Char('-')) && arg.size() > 1)
            return fail(QStringLiteral("codesign: unrecognized option `%1'").arg(arg));
        else
            paths << arg;
    }
    // Exactly one of the two modes must be chosen: the sides are equal both when --verify and
    // --sign are given together and when neither is.
    if (paths.isEmpty() || (verifying == identity.has_value()))
        return fail(QStringLiteral("Usage: codesign -s identity [-fv*] [-i identifier] path ...\n"
                                   "       codesign -v [-v*] path ..."));
    if (verifying) {
        // Every path is verified even after a failure, and one failure is enough for a status of
        // 1.
        int status = 0;
        for (const QString& path : paths)
            status = std::max(status, verify(path));
        return status;
    }
    // The ad hoc signer has "-" in place of a hash, and it is the one identity that needs no
    // keychain lookup.
    SigningIdentity signer{QStringLiteral("-"), QString()};
    if (*identity != QLatin1String("-")) {
        const auto found = findSigningIdentity(*identity);
        if (!found)
            return fail(QStringLiteral("%1: no identity found").arg(*identity));
        signer = *found;
    }
    // Signing stops at the first failure, unlike verifying; the paths before it keep their new
    // signatures.
    for (const QString& path : paths) {
        if (!platform::fileExists(path))
            return fail(QStringLiteral("%1: No such file or directory").arg(path));
        const int status = isBundle(path) ? signBundle(path, signer, identifier, force)
                                          : signFile(path, signer, identifier, force);
        if (status != 0)
            return status;
    }
    return 0;
}

/*
 * Signs a finished clone with the macOS codesign tool, using the best identity the keychain
 * offers. codesignClonePath clears extended attributes, asks signingIdentity for a certificate,
 * then tries that one and after it an ad hoc signature until one pass succeeds. The identity comes
 * from the security tool and stays in a mutex-guarded cache shared by all callers.
 */
#include "clones/QLRCloneBuilder.h"
#include "platform/ContainedFiles.h"
#include "platform/DirectoryEnumerator.h"
#include "platform/Paths.h"
#include "platform/ToolProcess.h"

#include <mutex>

namespace {

// The identity search runs once per process: a certificate added later is
// only seen by the next start of the program.
struct IdentityCache {
    std::mutex mutex;
    bool resolved = false;
    std::optional<QString> identity;
};

IdentityCache& identityCache()
{
    static IdentityCache cache;
    return cache;
}

// Returns the first 40-character word of the first matching line that has one: in `1) <40 hex
// digits> "Developer ID Application: …"` that is the certificate's SHA-1 hash, which codesign
// accepts as an identity.
std::optional<QString> findIdentity(const QStringList& lines, const QString& marker)
{
    for (const QString& line : lines) {
        if (!line.contains(marker))
            continue;
        for (const QString& piece : line.split(QLatin1Char(' ')))
            if (piece.size() == 40)
                return piece;
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> QLRCloneBuilder::signingIdentity()
{
    IdentityCache& cache = identityCache();
    // Held while the tool runs, so a second caller waits for the answer instead of starting its
    // own search.
    std::lock_guard lock(cache.mutex);
    if (cache.resolved)
        return cache.identity;
    // Set before the run, so "none found" and a tool that did not start are remembered too, until
    // resetSigningIdentityCache.
    cache.resolved = true;
    const platform::ToolRun run = platform::runTool(
        platform::toolPath(QStringLiteral("security")),
        {QStringLiteral("find-identity"), QStringLiteral("-v"), QStringLiteral("-p"), QStringLiteral("codesigning")});
    if (!run.started)
        return std::nullopt;
    const QStringList lines = QString::fromUtf8(run.standardOutput).split(QLatin1Char('\n'));
    cache.identity = findIdentity(lines, QStringLiteral("\"Developer ID Application:"));
    if (!cache.identity)
        cache.identity = findIdentity(lines, QStringLiteral("\"Apple Development:"));
    return cache.identity;
}

void QLRCloneBuilder::resetSigningIdentityCache()
{
    IdentityCache& cache = identityCache();
    std::lock_guard lock(cache.mutex);
    cache.resolved = false;
    cache.identity.reset();
}

bool QLRCloneBuilder::runCodesign(const QStringList& arguments, Error* error)
{
    const platform::ToolRun run = platform::runTool(platform::toolPath(QStringLiteral("codesign")), arguments);
    if (!run.started) {
        setError(error, errorWithMessage(QStringLiteral("codesign introuvable")));
        return false;
    }
    if (run.exitStatus == 0)
        return true;
    setError(error,
             errorWithMessage(QStringLiteral("codesign a échoué : %1").arg(QString::fromUtf8(run.standardError))));
    return false;
}

bool QLRCloneBuilder::codesignClonePath(const QString& clonePath, const QString& exeName,
                                        const QString& originalBundleID, Error* error)
{
    const QString exePath = platform::joinPath(clonePath, QStringLiteral("Contents/MacOS/") + exeName);
    // codesign refuses files carrying Finder information or resource forks, so the attributes go
    // first. The result is not checked.
    platform::runTool(platform::toolPath(QStringLiteral("xattr")), {QStringLiteral("-cr"), clonePath});

    // An executable that is a link to a file outside the clone is not ours to
    // sign: signing it would write into the source application.
    const bool signExecutable = !originalBundleID.isEmpty() && platform::fileExists(exePath)
        && platform::resolvesInside(exePath, clonePath);

    QStringList identities;
    if (const auto found = signingIdentity())
        identities << *found;
    // "-" asks for an ad hoc signature, which needs no certificate. It comes last, as the
    // fallback.
    identities << QStringLiteral("-");

    std::optional<Error> lastError;
    for (const QString& identity : identities) {
        Error failure;
        // The executable goes before the bundle, whose signature seals what it contains. If this
        // step fails, the bundle is not tried with the same identity: the loop moves on to the
        // next one.
        if (signExecutable
            && !runCodesign({QStringLiteral("--force"), QStringLiteral("--identifier"), originalBundleID,
                             QStringLiteral("--sign"), identity, exePath},
                            &failure)) {
            lastError = failure;
            continue;
        }
        if (runCodesign({QStringLiteral("--force"), QStringLiteral("--sign"), identity, clonePath}, &failure))
            return true;
        lastError = failure;
    }
    setError(error, lastError.value_or(errorWithMessage(QStringLiteral("codesign a échoué"))));
    return false;
}

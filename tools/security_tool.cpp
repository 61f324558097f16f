// security find-identity [-v] [-p codesigning]: lists the code-signing
// identities of this machine the way the real tool prints them.
#include "tools/Keychain.h"
#include "tools/Tools.h"

#include <cstdio>

int toolSecurity(const QStringList& args)
{
    // The command has to come first; a missing or different one ends with status 1, while a wrong
    // option after it gives 2.
    if (args.isEmpty() || args.first() != QLatin1String("find-identity")) {
        std::fprintf(stderr, "security: unknown command %s\n", args.isEmpty() ? "" : qPrintable(args.first()));
        return 1;
    }
    for (int i = 1; i < args.size(); ++i) {
        // When -p is the last argument it has no value to consume and falls through to the
        // unknown-option message.
        if (args[i] == QLatin1String("-p") && i + 1 < args.size()) {
            if (args[++i] != QLatin1String("codesigning")) {
                std::fputs("\n     0 valid identities found\n", stdout);
                return 0;
            }
        } else if (args[i] != QLatin1String("-v")) {
            std::fprintf(stderr, "security: find-identity: unknown option %s\n", qPrintable(args[i]));
            return 2;
        }
    }
    const QList<SigningIdentity> identities = keychainIdentities();
    // Collected as UTF-8 bytes and written in one piece, so certificate names are not converted to
    // the local encoding.
    QByteArray out;
    int index = 0;
    // Hash and name are filled in by a single arg call: with separate calls, a hash or name
    // containing something like "%3" could be taken for a placeholder.
    for (const SigningIdentity& identity : identities)
        out += QStringLiteral("  %1) %2 \"%3\"\n").arg(++index).arg(identity.hash, identity.name).toUtf8();
    out += QStringLiteral("     %1 valid identities found\n").arg(identities.size()).toUtf8();
    std::fwrite(out.constData(), 1, size_t(out.size()), stdout);
    return 0;
}

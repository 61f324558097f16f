/*
 * Reads signing identities from a text file under the home directory, one "hash name" pair per
 * line, and looks them up by hash or part of a name. The file is parsed again at each lookup, so
 * edits take effect at once, and a file that cannot be opened counts as an empty keychain.
 */
#include "tools/Keychain.h"
#include "platform/Paths.h"

#include <QFile>
#include <QRegularExpression>

QString keychainIdentitiesPath()
{
    return platform::homeDirectory() + QStringLiteral("/Library/Keychains/codesigning-identities.txt");
}

QList<SigningIdentity> keychainIdentities()
{
    QFile file(keychainIdentitiesPath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Forty hexadecimal digits, white space, then the name; lines of another shape are skipped.
    static const QRegularExpression line(QStringLiteral("^([0-9A-Fa-f]{40})\\s+(.+)$"));
    QList<SigningIdentity> identities;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString text = QString::fromUtf8(raw).trimmed();
        if (text.isEmpty() || text.startsWith(QLatin1Char('#')))
            continue;
        const auto match = line.match(text);
        if (match.hasMatch())
            identities.append({match.captured(1).toUpper(), match.captured(2)});
    }
    return identities;
}

std::optional<SigningIdentity> findSigningIdentity(const QString& wanted)
{
    if (wanted.isEmpty())
        return std::nullopt;
    const QList<SigningIdentity> identities = keychainIdentities();
    for (const SigningIdentity& identity : identities)
        if (identity.hash.compare(wanted, Qt::CaseInsensitive) == 0)
            return identity;
    // Names are tried only after every hash has failed, and the first match in file order wins.
    for (const SigningIdentity& identity : identities)
        if (identity.name.contains(wanted))
            return identity;
    return std::nullopt;
}

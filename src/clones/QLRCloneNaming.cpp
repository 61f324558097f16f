#include "clones/QLRCloneBuilder.h"
#include "platform/ControlCharacters.h"
#include "platform/DirectoryEnumerator.h"
#include "platform/Paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

QString QLRCloneBuilder::clonesDirectory()
{
    const QByteArray custom = qgetenv("QLR_CLONES_DIR");
    if (!custom.isEmpty())
        return QString::fromLocal8Bit(custom);
    return platform::homeDirectory() + QStringLiteral("/Applications/Corvelle");
}

void QLRCloneBuilder::migrateLegacyClonesDirectory()
{
    const QString target = clonesDirectory();
    if (platform::fileExists(target))
        return;
    const QString home = platform::homeDirectory();
    for (const QString& legacy : {home + QStringLiteral("/Applications/Tessaly"),
                                  home + QStringLiteral("/Applications/Quillmere")}) {
        if (platform::fileExists(legacy)) {
            QDir().mkpath(QFileInfo(target).absolutePath());
            QDir().rename(legacy, target); // a failed move is ignored: the builder makes a fresh folder
            return;
        }
    }
}

QString QLRCloneBuilder::sanitizeFileName(const QString& name)
{
    QString clean = name;
    clean.replace(QLatin1Char('/'), QLatin1Char('-'));
    clean.replace(QLatin1Char(':'), QLatin1Char('-'));
    // A character no desktop entry or property list can carry would leave the
    // profile app's files naming different paths.
    for (QChar& c : clean)
        if (platform::isUnwritableCharacter(c))
            c = QLatin1Char('-');
    return clean;
}

namespace {

// " ~" and eight lower-case hexadecimal digits at the end of a name.
bool endsLikeADiscriminator(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral(" ~[0-9a-f]{8}$"));
    return pattern.match(name).hasMatch();
}

// The profile's part of the file name. Sanitising maps several names to one
// ("a/b", "a:b" and "a-b" all give "a-b"), and two profiles must never share
// one profile app: a name that sanitising changes gets a discriminator made
// from the name itself. So does a name that already ends like one, which
// keeps the two forms apart.
QString fileNamePart(const QString& profile)
{
    const QString clean = QLRCloneBuilder::sanitizeFileName(profile);
    if (clean == profile && !endsLikeADiscriminator(profile))
        return clean;
    const QByteArray digest = QCryptographicHash::hash(profile.toUtf8(), QCryptographicHash::Sha256);
    return clean + QStringLiteral(" ~") + QString::fromLatin1(digest.left(4).toHex());
}

} // namespace

QString QLRCloneBuilder::clonePathForAppLabel(const QString& label, const QString& profile)
{
    const QString fileName = QStringLiteral("%1 \u2013 %2.app").arg(sanitizeFileName(label), fileNamePart(profile));
    return platform::joinPath(clonesDirectory(), fileName);
}

QString QLRCloneBuilder::identityKeyForAppLabel(const QString& label, const QString& profile)
{
    return label + QLatin1Char('\t') + profile;
}

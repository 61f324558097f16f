#include "clones/QLRCloneBuilder.h"
#include "platform/DirectoryEnumerator.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>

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
    return clean;
}

QString QLRCloneBuilder::clonePathForAppLabel(const QString& label, const QString& profile)
{
    const QString fileName = QStringLiteral("%1 \u2013 %2.app").arg(sanitizeFileName(label), sanitizeFileName(profile));
    return platform::joinPath(clonesDirectory(), fileName);
}

QString QLRCloneBuilder::identityKeyForAppLabel(const QString& label, const QString& profile)
{
    return label + QLatin1Char('\t') + profile;
}

#include "platform/ApplicationOrigin.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace platform {

QString upstreamVersion(const QString& packageVersion)
{
    QString version = packageVersion.trimmed();
    // "epoch:" in front, "-revision" at the end, as the package manager writes them.
    static const QRegularExpression epoch(QStringLiteral("^[0-9]+:"));
    version.remove(epoch);
    const qsizetype dash = version.lastIndexOf(QLatin1Char('-'));
    // A revision starts with a digit and is short; a long run of digits is a
    // build number of the maker's, part of the version.
    if (dash > 0 && dash + 1 < version.size() && version.at(dash + 1).isDigit() && version.size() - dash - 1 < 12)
        version.truncate(dash);
    return version.isEmpty() ? packageVersion : version;
}

bool fromSystemPackages(const QString& bundlePath)
{
    const QString root = QDir::cleanPath(systemRoot().isEmpty() ? QStringLiteral("/") : systemRoot());
    const QString usr = QDir::cleanPath(root + QStringLiteral("/usr")) + QLatin1Char('/');
    const QString local = usr + QStringLiteral("local/");
    // The bundle's folder of programs links to the install folder's entries.
    const QDir programs(bundlePath + QStringLiteral("/Contents/MacOS"));
    for (const QFileInfo& entry : programs.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        if (!entry.isSymLink())
            continue;
        const QString target = entry.symLinkTarget();
        return target.startsWith(usr) && !target.startsWith(local);
    }
    return false;
}

} // namespace platform

/*
 * Builds the ordered list of resource folders from the environment or the program's location, and
 * returns the first regular file that matches a name.
 */
#include "platform/ResourceFiles.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFileInfo>

namespace platform {

QStringList resourceDirectories()
{
    const QByteArray custom = qgetenv("CORVELLE_RESOURCES_DIR");
    if (!custom.isEmpty())
        return {QString::fromLocal8Bit(custom)};
    const QString program = programDirectory();
    if (program.isEmpty())
        return {};
    return {joinPath(privateDirectory(), QStringLiteral("resources")), joinPath(program, QStringLiteral("../resources"))};
}

std::optional<QString> resourceFilePath(const QString& name)
{
    // A slash would let the name reach outside the folder, so only plain file names are looked up.
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return std::nullopt;
    for (const QString& folder : resourceDirectories()) {
        const QFileInfo file(joinPath(folder, name));
        if (file.isFile())
            return QDir::cleanPath(file.absoluteFilePath());
    }
    return std::nullopt;
}

} // namespace platform

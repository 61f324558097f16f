/*
 * Explains why a file cannot be read by walking from the outermost folder down to the file and
 * reporting the first obstacle. Folders are tested for entry and the file for reading; the stat
 * before each test supplies the owner and mode for the report. A failed stat ends the walk with no
 * problem reported.
 */
#include "platform/FileAccess.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QString modeText(mode_t mode)
{
    // Bit 8 is the owner's read bit and bit 0 the others' execute bit: 0640 gives "rw-r-----".
    const char* letters = "rwxrwxrwx";
    QString text;
    for (int bit = 8; bit >= 0; --bit)
        text += (mode & (1u << bit)) ? QLatin1Char(letters[8 - bit]) : QLatin1Char('-');
    return text;
}

ReadAccessProblem problem(const QString& path, const struct stat& info, bool folder)
{
    const QString owner = QFileInfo(path).owner();
    return {path, owner.isEmpty() ? QString::number(info.st_uid) : owner, modeText(info.st_mode & 0777), folder};
}

} // namespace

std::optional<ReadAccessProblem> readAccessProblem(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    QStringList ancestors;
    // Stops before the root; /a/b/c.txt gives /a, then /a/b.
    for (QString folder = QFileInfo(absolute).path(); folder.size() > 1; folder = QFileInfo(folder).path())
        ancestors.prepend(folder);
    for (const QString& folder : ancestors) {
        struct stat info {};
        const QByteArray native = QFile::encodeName(folder);
        if (::stat(native.constData(), &info) != 0)
            return std::nullopt;
        if (::access(native.constData(), X_OK) != 0)
            return problem(folder, info, true);
    }
    struct stat info {};
    const QByteArray native = QFile::encodeName(absolute);
    if (::stat(native.constData(), &info) != 0)
        return std::nullopt;
    if (::access(native.constData(), R_OK) != 0)
        return problem(absolute, info, false);
    return std::nullopt;
}

} // namespace platform

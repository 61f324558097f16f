/*
 * Installs the program's desktop entry in the user's applications folder and adapts its Exec line
 * to a given executable. installDesktopEntry() compares the installed bytes with the wanted ones
 * first, and writes only when they differ by more than added MIME types.
 */
#include "platform/DesktopEntry.h"
#include "platform/AtomicFile.h"
#include "platform/DesktopEntryFile.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>

namespace platform {

namespace {

QList<QByteArray> mimeTypes(const QByteArray& entry)
{
    // The first MimeType line counts, and 9 is the length of its prefix. A closing ";" leaves an
    // empty last item, which callers must expect.
    for (const QByteArray& line : entry.split('\n'))
        if (line.startsWith("MimeType="))
            return line.mid(9).trimmed().split(';');
    return {};
}

QByteArray withoutMimeTypes(const QByteArray& entry)
{
    QList<QByteArray> kept;
    for (const QByteArray& line : entry.split('\n'))
        if (!line.startsWith("MimeType="))
            kept.append(line);
    return kept.join('\n');
}

// xdg-settings adds the types it wants a default browser to declare to the
// user's copy of the entry; such a copy is ours still and is kept, so that
// each start does not undo the tool's edit.
bool isOursWithMoreTypes(const QByteArray& installed, const QByteArray& entry)
{
    // Everything but the MimeType lines must match byte for byte, the order of lines included.
    if (withoutMimeTypes(installed) != withoutMimeTypes(entry))
        return false;
    // Extra installed types are accepted, a missing one is not: with "a;b;" wanted, "a;b;c;" is
    // kept and "a;" is replaced.
    const QList<QByteArray> have = mimeTypes(installed);
    for (const QByteArray& type : mimeTypes(entry))
        if (!type.isEmpty() && !have.contains(type))
            return false;
    return true;
}

} // namespace

QString userApplicationsDirectory()
{
    return joinPath(applicationSupportDirectory(), QStringLiteral("applications"));
}

QByteArray desktopEntryWithExecutable(const QByteArray& entry, const QString& executable)
{
    QList<QByteArray> lines = entry.split('\n');
    for (QByteArray& line : lines) {
        if (!line.startsWith("Exec="))
            continue;
        const QByteArray value = line.mid(5).trimmed();
        // The program ends at the first space, so the template's own program must contain none.
        // The rest keeps its leading space: "Exec=app %u" with "/opt/my app/run" becomes
        // Exec="/opt/my app/run" %u. Exec lines of further groups are rewritten as well.
        const qsizetype space = value.indexOf(' ');
        const QByteArray rest = space < 0 ? QByteArray() : value.mid(space);
        line = "Exec=" + DesktopEntryFile::escapeExecArgument(executable).toUtf8() + rest;
    }
    return lines.join('\n');
}

bool installDesktopEntry(const QString& fileName, const QByteArray& entry, Error* error)
{
    const QString folder = userApplicationsDirectory();
    const QString path = joinPath(folder, fileName);
    QFile existing(path);
    // A file that is absent or cannot be opened counts as not installed and goes on to the write.
    if (existing.open(QIODevice::ReadOnly)) {
        const QByteArray installed = existing.readAll();
        if (installed == entry || isOursWithMoreTypes(installed, entry))
            return true;
    }
    if (!QDir().mkpath(folder)) {
        setError(error, Error::make(QStringLiteral("DesktopEntry"), QStringLiteral("dossier impossible : ") + folder));
        return false;
    }
    return writeFileAtomically(path, entry, error, QStringLiteral("DesktopEntry"));
}

} // namespace platform

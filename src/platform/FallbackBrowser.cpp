/*
 * Finds the browser that can take a web link in place of this program, and starts it. The
 * desktop's default comes from the mimeapps.list files and is written to a record file while it
 * names another program. The fallback search tries that record first, then scans the installed
 * entries, with the same usability check on both routes. The record must be made before this
 * program becomes the default, because recording is skipped from then on. The path found has the
 * form openURLWithDesktopEntry takes.
 */
#include "platform/FallbackBrowser.h"
#include "platform/AtomicFile.h"
#include "platform/DesktopEntryFile.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>

namespace platform {

namespace {

const QString kHttpType = QStringLiteral("x-scheme-handler/http");

QString recordPath()
{
    return joinPath(applicationSupportDirectory(), QStringLiteral("Corvelle/previous-default-browser"));
}

bool isThisProgram(const QString& entryName)
{
    // The program's own entry (com.corvelle.app.desktop, corvelle.desktop in
    // earlier versions) and those of its profile apps (corvelle-…).
    return entryName.startsWith(QLatin1String("corvelle")) || entryName.startsWith(QLatin1String("com.corvelle."));
}

// The mimeapps.list files in the order the desktop reads them.
QStringList mimeappsFiles()
{
    // The file names use the lower-case desktop name: "ubuntu:GNOME" gives ubuntu-mimeapps.list,
    // then gnome-mimeapps.list.
    QStringList desktops;
    for (const QString& desktop : QString::fromLocal8Bit(qgetenv("XDG_CURRENT_DESKTOP")).split(QLatin1Char(':'), Qt::SkipEmptyParts))
        desktops << desktop.toLower();
    QStringList configFolders = {preferencesDirectory()};
    // An unset and an empty variable both fall back to /etc/xdg. The user's own folder is already
    // first in the list and so outranks these.
    QString configDirs = QString::fromLocal8Bit(qgetenv("XDG_CONFIG_DIRS"));
    if (configDirs.isEmpty())
        configDirs = QStringLiteral("/etc/xdg");
    configFolders += configDirs.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    QStringList dataFolderApps;
    for (const QString& data : dataFolders())
        dataFolderApps << joinPath(data, QStringLiteral("applications"));
    QStringList files;
    // The order is the precedence, since the reader stops at the first match: configuration
    // folders before data folders, and within a folder the desktop's own files before the plain
    // one.
    for (const QStringList& folders : {configFolders, dataFolderApps})
        for (const QString& folder : folders) {
            for (const QString& desktop : desktops)
                files << joinPath(folder, desktop + QStringLiteral("-mimeapps.list"));
            files << joinPath(folder, QStringLiteral("mimeapps.list"));
        }
    return files;
}

QString installedEntryPath(const QString& entryName)
{
    // The name comes from a configuration or record file. Refusing a slash keeps the path built
    // below directly inside an applications folder.
    if (entryName.isEmpty() || entryName.contains(QLatin1Char('/')))
        return {};
    for (const QString& data : dataFolders()) {
        const QString path = joinPath(data, QStringLiteral("applications/") + entryName);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

bool isUsableBrowser(const DesktopEntryFile& entry)
{
    // Hidden=true marks an entry as deleted, and one without Exec has nothing to start.
    if (entry.value(QStringLiteral("Type")) != QLatin1String("Application")
        || entry.value(QStringLiteral("Hidden")) == QLatin1String("true") || entry.value(QStringLiteral("Exec")).isEmpty())
        return false;
    // Either sign is enough: the category, or a declared handler for http links.
    return entry.list(QStringLiteral("Categories")).contains(QStringLiteral("WebBrowser"))
        || entry.list(QStringLiteral("MimeType")).contains(kHttpType);
}

} // namespace

QString defaultWebBrowserEntry()
{
    for (const QString& file : mimeappsFiles()) {
        QFile list(file);
        if (!list.open(QIODevice::ReadOnly))
            continue;
        // Starts false for each file, so lines before the first section header are ignored.
        bool inDefaults = false;
        while (!list.atEnd()) {
            const QString line = QString::fromUtf8(list.readLine()).trimmed();
            if (line.startsWith(QLatin1Char('['))) {
                inDefaults = line == QLatin1String("[Default Applications]");
                continue;
            }
            if (!inDefaults || !line.startsWith(kHttpType + QLatin1Char('=')))
                continue;
            // The value lists entries by preference, separated by semicolons. One that is not
            // installed is passed over for the next name, line or file. This program's own entry
            // counts even when no file is found for it; otherwise the search would go on and
            // report a lower-ranked browser as the default.
            for (const QString& name : line.mid(kHttpType.size() + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts))
                if (!installedEntryPath(name.trimmed()).isEmpty() || isThisProgram(name.trimmed()))
                    return name.trimmed();
        }
    }
    return {};
}

void recordPreviousDefaultBrowser()
{
    // With no default, or with this program as the default, an earlier record stays untouched;
    // that is what preserves the previous browser.
    const QString current = defaultWebBrowserEntry();
    if (current.isEmpty() || isThisProgram(current))
        return;
    // An unchanged default causes no write. The comparison trims because the record ends with a
    // newline.
    QFile existing(recordPath());
    if (existing.open(QIODevice::ReadOnly) && existing.readAll().trimmed() == current.toUtf8())
        return;
    QDir().mkpath(QFileInfo(recordPath()).absolutePath());
    writeFileAtomically(recordPath(), current.toUtf8() + '\n');
}

std::optional<QString> fallbackBrowserEntry()
{
    QFile record(recordPath());
    if (record.open(QIODevice::ReadOnly)) {
        // The record holds an entry name, not a path, and is looked up again on each call. A
        // browser uninstalled since then, or no longer usable, leads on to the scan below.
        const QString previous = QString::fromUtf8(record.read(4096)).trimmed();
        const QString path = installedEntryPath(previous);
        if (!isThisProgram(previous) && !path.isEmpty())
            if (const auto entry = DesktopEntryFile::read(path); entry && isUsableBrowser(*entry))
                return path;
    }
    QSet<QString> seen;
    for (const QString& data : dataFolders()) {
        const QString folder = joinPath(data, QStringLiteral("applications"));
        for (const QString& name : QDir(folder).entryList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name)) {
            if (seen.contains(name))
                continue; // the user's own entry of that name hides the system's
            // Marked before the entry is read, so a user's copy that is hidden or unusable still
            // blocks the system's copy of the same name.
            seen.insert(name);
            if (isThisProgram(name))
                continue;
            const auto entry = DesktopEntryFile::read(joinPath(folder, name));
            if (entry && isUsableBrowser(*entry))
                return joinPath(folder, name);
        }
    }
    return std::nullopt;
}

bool openURLWithDesktopEntry(const QUrl& url, const QString& entryPath)
{
    const auto entry = DesktopEntryFile::read(entryPath);
    if (!entry || !url.isValid())
        return false;
    const auto exec = entry->execArguments();
    if (!exec || exec->isEmpty())
        return false;
    const QString link = url.toString(QUrl::FullyEncoded);
    QStringList arguments;
    // The first URL or file field takes the link and later ones are dropped, so the link is passed
    // once. With "browser --new-window %u" the link becomes the second argument after the program.
    bool placed = false;
    for (const QString& argument : *exec) {
        if (argument == QLatin1String("%u") || argument == QLatin1String("%U") || argument == QLatin1String("%f")
            || argument == QLatin1String("%F")) {
            if (!placed)
                arguments << link;
            placed = true;
            continue;
        }
        // The icon, name and entry-location fields are optional extras; they are dropped so that
        // the browser does not receive them as literal text.
        if (argument == QLatin1String("%i") || argument == QLatin1String("%c") || argument == QLatin1String("%k"))
            continue;
        QString plain = argument;
        // In an Exec line "%%" stands for a single percent sign.
        plain.replace(QStringLiteral("%%"), QStringLiteral("%"));
        arguments << plain;
    }
    // An Exec line without any such field still gets the link, as its last argument.
    if (!placed)
        arguments << link;
    QString program = arguments.takeFirst();
    // A bare program name is searched for in PATH; the result is empty when it is not there, which
    // the next check catches.
    if (!QDir::isAbsolutePath(program))
        program = QStandardPaths::findExecutable(program);
    if (program.isEmpty())
        return false;
    // Starting in the root folder keeps the browser from holding this process's working folder in
    // use.
    return QProcess::startDetached(program, arguments, QStringLiteral("/"));
}

} // namespace platform

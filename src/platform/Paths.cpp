/*
 * Works out the folders the program uses from environment variables, Qt's standard locations and
 * the place of its own executable. Nothing is cached here and no folder is created: a call reads
 * the environment afresh, so a changed variable takes effect at the next one. The tool paths build
 * on one another, from programDirectory() through privateDirectory() to toolsDirectory() and
 * toolPath(), with joinPath() putting the pieces together.
 */
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace platform {

namespace {
// An unset variable and an empty one give the same empty result, so callers test only isEmpty().
QString envPath(const char* name)
{
    const QByteArray value = qgetenv(name);
    return value.isEmpty() ? QString() : QString::fromLocal8Bit(value);
}
} // namespace

QString homeDirectory()
{
    const QString home = envPath("HOME");
    return home.isEmpty() ? QDir::homePath() : home;
}

namespace {
// Qt's generic locations read $HOME and the XDG variables on every call, so a
// test's sandbox HOME is seen; a relative XDG value is not a place (the base
// directory specification says to ignore it).
QString genericLocation(QStandardPaths::StandardLocation location, const char* xdgVariable, const char* fallback)
{
    const QString xdg = envPath(xdgVariable);
    if (!xdg.isEmpty() && !QDir::isAbsolutePath(xdg))
        return joinPath(homeDirectory(), QString::fromLatin1(fallback));
    const QString path = QStandardPaths::writableLocation(location);
    return path.isEmpty() ? joinPath(homeDirectory(), QString::fromLatin1(fallback)) : path;
}
} // namespace

QString applicationSupportDirectory()
{
    return genericLocation(QStandardPaths::GenericDataLocation, "XDG_DATA_HOME", ".local/share");
}

QString preferencesDirectory()
{
    return genericLocation(QStandardPaths::GenericConfigLocation, "XDG_CONFIG_HOME", ".config");
}

QString temporaryDirectory()
{
    return QDir::tempPath();
}

QString applicationsDirectory()
{
    const QString custom = envPath("CORVELLE_APPLICATIONS_DIR");
    if (!custom.isEmpty())
        return custom;
    if (QFileInfo(QStringLiteral("/Applications")).isDir())
        return QStringLiteral("/Applications");
    return ownApplicationsDirectory();
}

QString ownApplicationsDirectory()
{
    return joinPath(applicationSupportDirectory(), QStringLiteral("Corvelle/Applications"));
}

QString systemRoot()
{
    // "/" becomes empty so that the real root has a single form for callers to test.
    const QString root = envPath("CORVELLE_SYSTEM_ROOT");
    return root == QLatin1String("/") ? QString() : root;
}

QString programDirectory()
{
    // applicationDirPath() needs an application object; before one exists, the link in /proc gives
    // the same folder.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    return self.exists() ? QFileInfo(self.symLinkTarget()).absolutePath() : QString();
}

#ifndef CORVELLE_PRIVATE_FROM_BIN
// Must be relative: joinPath() strips leading slashes, so an absolute value would land beneath the
// program's folder.
#define CORVELLE_PRIVATE_FROM_BIN "../libexec/corvelle"
#endif

namespace {
// The helper whose presence marks a folder as holding the program's helpers.
const QString kHelperMark = QStringLiteral("corvelle-tool");
} // namespace

// From /usr/bin without the helper, the result is /usr/bin/../libexec/corvelle, cleaned to
// /usr/libexec/corvelle. An unknown program folder stays empty instead of yielding a path relative
// to the working directory.
QString privateDirectory()
{
    const QString program = programDirectory();
    if (program.isEmpty() || QFileInfo(joinPath(program, kHelperMark)).exists())
        return program;
    return QDir::cleanPath(joinPath(program, QStringLiteral(CORVELLE_PRIVATE_FROM_BIN)));
}

bool runsFromInstall()
{
    const QString program = programDirectory();
    // Relies on privateDirectory() returning the program folder unchanged when the helper is
    // beside it.
    return !program.isEmpty() && privateDirectory() != program;
}

QString missingPrivateFile()
{
    const QString folder = privateDirectory();
    static const char* const required[] = {"corvelle-link", "corvelle-tool", "corvelle-tool-lean", "corvelle-tool-min",
                                           "bin/open", "bin/osascript", "bin/defaults", "bin/iconutil", "bin/xattr",
                                           "bin/security", "bin/codesign", "bin/corvelle-fetch"};
    for (const char* name : required) {
        const QString path = joinPath(folder, QString::fromLatin1(name));
        // isExecutable follows the tools' links: a dangling one counts as missing.
        if (!QFileInfo(path).isExecutable())
            return path;
    }
    return {};
}

QString toolsDirectory()
{
    const QString custom = envPath("CORVELLE_TOOLS_DIR");
    if (!custom.isEmpty())
        return custom;
    return joinPath(privateDirectory(), QStringLiteral("bin"));
}

QString toolPath(const QString& name)
{
    return joinPath(toolsDirectory(), name);
}

// An absolute component is still placed under the base: "/usr/" and "/bin" give "/usr/bin". An
// empty side returns the other untouched.
QString joinPath(const QString& base, const QString& component)
{
    if (base.isEmpty())
        return component;
    if (component.isEmpty())
        return base;
    QString left = base;
    // Stops at one character so that the root keeps its slash; the case below then joins "/" and
    // "bin" as "/bin", not "//bin".
    while (left.size() > 1 && left.endsWith(QLatin1Char('/')))
        left.chop(1);
    QString right = component;
    while (right.startsWith(QLatin1Char('/')))
        right.remove(0, 1);
    if (left == QLatin1String("/"))
        return left + right;
    return left + QLatin1Char('/') + right;
}

QString standardizePath(const QString& path)
{
    if (path.isEmpty())
        return path;
    // Purely textual: "/a/link/../b" becomes "/a/b" even when link is a symbolic link to another
    // place.
    QString clean = QDir::cleanPath(path);
    return clean;
}

} // namespace platform

/*
 * Redirects the process's environment into a temporary folder and fills that folder with fake
 * applications and profiles. The constructor makes the folders and sets the variables through
 * setEnv and unsetEnv, which remember the earlier values for the destructor to put back. The
 * environment belongs to the whole process, so of two sandboxes alive at once the later one must
 * go first.
 */
#include "support/Sandbox.h"
#include "model/AppFamily.h"
#include "platform/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

Sandbox::Sandbox()
{
    QDir().mkpath(home());
    QDir().mkpath(applications());
    setEnv("HOME", home());
    setEnv("CORVELLE_APPLICATIONS_DIR", applications());
    setEnv("CORVELLE_TOOLS_DIR", QStringLiteral(CORVELLE_BINARY_DIR) + QStringLiteral("/bin"));
    unsetEnv("QLR_CLONES_DIR");
    for (const char* name : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        unsetEnv(name);
}

Sandbox::~Sandbox()
{
    // This runs before the members are destroyed, so the environment no longer points into the
    // temporary folder when that is deleted.
    for (auto it = m_savedEnv.cbegin(); it != m_savedEnv.cend(); ++it) {
        if (it.value())
            qputenv(it.key().constData(), *it.value());
        else
            qunsetenv(it.key().constData());
    }
}

QString Sandbox::home() const
{
    return root() + QStringLiteral("/home");
}

QString Sandbox::applications() const
{
    return root() + QStringLiteral("/Applications");
}

QString Sandbox::applicationSupport() const
{
    return home() + QStringLiteral("/.local/share");
}

QString Sandbox::preferences() const
{
    return home() + QStringLiteral("/.config");
}

QString Sandbox::firefoxProfiles() const
{
    // Relies on Firefox being the first family in the list.
    return QFileInfo(AppFamilies::all().first().profilesIniPath()).absolutePath();
}

void Sandbox::setEnv(const char* name, const QString& value)
{
    // Only the first change to a variable saves its value: if HOME is set twice, the value from
    // before the sandbox comes back. nullopt means the variable was not set, which differs from
    // set but empty.
    if (!m_savedEnv.contains(name))
        m_savedEnv.insert(name, qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt);
    qputenv(name, value.toLocal8Bit());
}

void Sandbox::unsetEnv(const char* name)
{
    if (!m_savedEnv.contains(name))
        m_savedEnv.insert(name, qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name)) : std::nullopt);
    qunsetenv(name);
}

QString Sandbox::addBundle(const QString& relativeName, const QString& executableName, const QString& version,
                           const QString& executable)
{
    const QString bundle = applications() + QLatin1Char('/') + relativeName + QStringLiteral(".app");
    const QString macos = bundle + QStringLiteral("/Contents/MacOS");
    QDir().mkpath(macos);
    QDir().mkpath(bundle + QStringLiteral("/Contents/Resources"));
    const QString exe = macos + QLatin1Char('/') + executableName;
    // QFile::copy doesn't overwrite, so adding the same bundle again keeps the first binary,
    // whereas the script is written anew.
    if (executable.isEmpty())
        writeFile(exe, "#!/bin/sh\nexit 0\n");
    else
        QFile::copy(executable, exe);
    // Mode 0755: a file made by writeFile is not executable by itself, and a copy brings its
    // source's permissions.
    QFile::setPermissions(exe, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                   | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                   | QFileDevice::ExeOther);
    QVariantMap info;
    info.insert(QStringLiteral("CFBundleExecutable"), executableName);
    // For "Work/My Browser" the identifier is org.example.MyBrowser and the name "My Browser"; the
    // folder part only decides where the bundle lies.
    info.insert(QStringLiteral("CFBundleIdentifier"), QStringLiteral("org.example.") + QFileInfo(relativeName).fileName().remove(QLatin1Char(' ')));
    info.insert(QStringLiteral("CFBundleName"), QFileInfo(relativeName).fileName());
    info.insert(QStringLiteral("CFBundleShortVersionString"), version);
    info.insert(QStringLiteral("CFBundleVersion"), version);
    platform::writePropertyListFile(bundle + QStringLiteral("/Contents/Info.plist"), info);
    return bundle;
}

void Sandbox::writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(content);
}

QByteArray Sandbox::readFile(const QString& path)
{
    QFile file(path);
    // A file that can't be opened reads the same as an empty one.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList Sandbox::writeProfilesIni(const QString& iniPath, const QStringList& names)
{
    const QString base = QFileInfo(iniPath).absolutePath();
    QByteArray text = "[General]\nStartWithLastProfile=1\nVersion=2\n\n";
    QStringList folders;
    for (int i = 0; i < names.size(); ++i) {
        // Names "Work" and "Home" give Profiles/0.Work and Profiles/1.Home; the index keeps
        // folders apart even when names repeat.
        const QString relative = QStringLiteral("Profiles/%1.%2").arg(i).arg(names.at(i));
        // Name and path go in by one arg call, so a "%3" inside a name is not taken for a
        // placeholder.
        text += QStringLiteral("[Profile%1]\nName=%2\nIsRelative=1\nPath=%3\n\n").arg(i).arg(names.at(i), relative).toUtf8();
        folders.append(base + QLatin1Char('/') + relative);
        QDir().mkpath(folders.last());
    }
    writeFile(iniPath, text);
    return folders;
}

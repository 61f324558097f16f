/*
 * Reads the profile list from a Chromium-family browser's Local State and gives those profiles
 * names that do not clash with the program's own. dataFolder() decides whether the family has a
 * folder on this system, and its empty result makes list(), find() and runningPid() answer with
 * nothing. list() takes the cached, cleaned entries and resolves name clashes; find() goes through
 * list() again, so a name leads back to the same directory. That directory then feeds
 * launchArguments(), while runningPid() asks the singleton lock of the same data folder.
 */
#include "model/BrowserOwnProfiles.h"
#include "model/AppFamily.h"
#include "platform/BrowserSingleton.h"
#include "platform/DirectoryEnumerator.h"
#include "platform/Paths.h"
#include "platform/SystemTexts.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>

namespace BrowserOwnProfiles {

namespace {

// Where each Chromium-family browser's Linux build keeps its data, under the
// user's settings folder (as each browser documents it).
const QHash<QString, QString>& linuxFolders()
{
    static const QHash<QString, QString> folders = {
        {QStringLiteral("chromium"), QStringLiteral("chromium")},
        {QStringLiteral("chrome"), QStringLiteral("google-chrome")},
        {QStringLiteral("brave"), QStringLiteral("BraveSoftware/Brave-Browser")},
        {QStringLiteral("edge"), QStringLiteral("microsoft-edge")},
        {QStringLiteral("opera"), QStringLiteral("opera")},
        {QStringLiteral("vivaldi"), QStringLiteral("vivaldi")},
    };
    return folders;
}

// Bounds both the size check and the read itself, so a file that grows in between is still read
// only up to 16 MiB.
constexpr qint64 kLocalStateLimit = 16 * 1024 * 1024;

struct Read {
    QString path;
    QDateTime modified;
    // No real file has size -1, so an entry just created by cache[path] cannot pass for an
    // up-to-date one.
    qint64 size = -1;
    QList<Profile> profiles; // names as the file gives them
};

// Local State is read again only when it changed on disk.
QList<Profile> readLocalState(const QString& folder)
{
    static QMutex guard;
    static QHash<QString, Read> cache;
    // Held through reading and parsing: `read` below is a reference into the shared hash, and an
    // insertion by another thread could move it.
    const QMutexLocker locked(&guard);
    const QString path = folder + QStringLiteral("/Local State");
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > kLocalStateLimit) {
        cache.remove(path);
        return {};
    }
    Read& read = cache[path];
    if (read.modified == info.lastModified() && read.size == info.size())
        return read.profiles;
    // Date and size are recorded before the file is opened, with an empty list. A malformed file
    // is therefore parsed once and gives no profiles until its date or size changes.
    read = Read{path, info.lastModified(), info.size(), {}};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.read(kLocalStateLimit), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return {};
    // toObject() on a missing or mistyped value gives an empty object, so absent sections simply
    // lead to no iterations.
    const QJsonObject cacheObject =
        document.object().value(QStringLiteral("profile")).toObject().value(QStringLiteral("info_cache")).toObject();
    for (auto it = cacheObject.begin(); it != cacheObject.end(); ++it) {
        const QString directory = it.key();
        // One folder inside the data folder, never a way out of it.
        if (!AppFamily::isSafeFolderName(directory) || directory.startsWith(QLatin1Char('.')))
            continue;
        if (!platform::isDirectory(folder + QLatin1Char('/') + directory))
            continue;
        // The name must fit on one line: " Work\nTeam " becomes "Work Team". Emptiness is tested
        // after the cleaning, so a name made only of blanks or null characters falls back to the
        // directory.
        QString name = it.value().toObject().value(QStringLiteral("name")).toString().trimmed();
        name.remove(QChar(0));
        name.replace(QLatin1Char('\n'), QLatin1Char(' '));
        if (name.isEmpty())
            name = directory;
        read.profiles.append({name, directory});
    }
    return read.profiles;
}

} // namespace

QString dataFolder(const AppFamily& family)
{
    if (platform::textsOfThisSystem() != platform::SystemTexts::linuxDesktop)
        return QString();
    const auto found = linuxFolders().constFind(family.id);
    if (found == linuxFolders().cend())
        return QString();
    return platform::preferencesDirectory() + QLatin1Char('/') + *found;
}

QList<Profile> list(const AppFamily& family, const QStringList& takenNames)
{
    const QString folder = dataFolder(family);
    if (folder.isEmpty())
        return {};
    QList<Profile> profiles;
    QStringList used = takenNames;
    // With "Work" taken and the label "Chromium", a profile "Work" in "Profile 1" becomes "Work
    // (Chromium)", and if that is taken too, "Work (Chromium) — Profile 1". If even this is in use
    // the profile is dropped, which keeps the returned names unique.
    for (Profile profile : readLocalState(folder)) {
        if (used.contains(profile.name))
            profile.name += QStringLiteral(" (") + family.label + QLatin1Char(')');
        if (used.contains(profile.name))
            profile.name += QStringLiteral(" — ") + profile.directory;
        if (used.contains(profile.name))
            continue;
        used.append(profile.name);
        profiles.append(profile);
    }
    return profiles;
}

std::optional<Profile> find(const AppFamily& family, const QString& name)
{
    const QString folder = dataFolder(family);
    if (folder.isEmpty())
        return std::nullopt;
    // The program's own profile folders are the taken names, so list() adds the same suffixes here
    // as for a caller passing those same names.
    QStringList own;
    if (const auto entries = platform::contentsOfDirectory(family.userDataRoot()))
        for (const QString& entry : *entries)
            if (!entry.startsWith(QLatin1Char('.')) && platform::isDirectory(family.userDataRoot() + QLatin1Char('/') + entry))
                own.append(entry);
    // The program's own profile wins over a browser profile of that name; list() could not return
    // the name either, so Local State need not be read.
    if (own.contains(name))
        return std::nullopt;
    for (const Profile& profile : list(family, own))
        if (profile.name == name)
            return profile;
    return std::nullopt;
}

// Expects a profile obtained from list() or find() for this family, which implies a non-empty data
// folder.
QStringList launchArguments(const AppFamily& family, const Profile& profile)
{
    return {QStringLiteral("--user-data-dir=") + dataFolder(family),
            QStringLiteral("--profile-directory=") + profile.directory};
}

std::optional<int> runningPid(const AppFamily& family)
{
    const QString folder = dataFolder(family);
    if (folder.isEmpty())
        return std::nullopt;
    const int holder = platform::browserSingletonHolder(folder);
    if (holder <= 0)
        return std::nullopt;
    return holder;
}

} // namespace BrowserOwnProfiles

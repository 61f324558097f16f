/*
 * Finds the supported applications present on the system and keeps bundles for them in one folder,
 * made of links back to the real installations. bringInStep drives the rest: find turns table rows
 * into installations, stamp sums each one up in a string, and a bundle whose Info.plist holds
 * another string is built anew by buildBundle and swapped in. A last sweep removes bundles left
 * without an application. No state is kept between calls: what is current and what may be deleted
 * is read from the bundles themselves, through the stamp and the mark.
 */
#include "platform/InstalledApplications.h"
#include "platform/DesktopEntryFile.h"
#include "platform/DpkgStatus.h"
#include "platform/FileOperations.h"
#include "platform/IcnsFile.h"
#include "platform/IconTheme.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/PropertyList.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSet>
#include <QSettings>

#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Holds the stamp in Info.plist, and also proves ownership of a bundle without the mark. Under
// another key name, existing bundles would all read as out of date.
const QString kStampKey = QStringLiteral("CorvelleInstallation");
const QString kIconFile = QStringLiteral("app.icns");
// Written first into every bundle made here: only what carries it is ours to
// replace or remove.
const QString kMadeHereMark = QStringLiteral(".corvelle-made");

Error installError(const QString& message)
{
    return Error::make(QStringLiteral("InstalledApplications"), message);
}

QString rooted(const QString& systemRoot, const QString& path)
{
    return systemRoot.isEmpty() ? path : joinPath(systemRoot, path);
}

// The order of names outranks the order of folders: with names A and B, an A in the last data
// folder beats a B in the first. An empty result is valid and leads to the placeholder icon.
QString findDesktopEntry(const QStringList& names)
{
    for (const QString& name : names)
        for (const QString& data : dataFolders()) {
            const QString path = joinPath(data, QStringLiteral("applications/") + name);
            if (QFileInfo(path).isFile())
                return path;
        }
    return {};
}

// The Debian package's version, from the package database; empty when the
// package is not known there (an installation from a tarball).
QString packageVersion(const QString& systemRoot, const QStringList& packages)
{
    QFile status(rooted(systemRoot, QStringLiteral("/var/lib/dpkg/status")));
    if (packages.isEmpty() || !status.open(QIODevice::ReadOnly))
        return {};
    return installedPackageVersion(status, packages);
}

// Without a package: a Gecko application states its version in
// application.ini; else the program file's time stands for it, so that a
// replaced program still reads as a new version.
QString versionWithoutPackage(const QString& folder, const QString& programFile)
{
    const QString ini = joinPath(folder, QStringLiteral("application.ini"));
    if (QFileInfo(ini).isFile()) {
        QSettings settings(ini, QSettings::IniFormat);
        const QString version = settings.value(QStringLiteral("App/Version")).toString();
        const QString build = settings.value(QStringLiteral("App/BuildID")).toString();
        // Version 1.2 with build 34 gives 1.2-34, so that a new build under the same version still
        // changes the stamp. Without a Version the file time below is used.
        if (!version.isEmpty())
            return build.isEmpty() ? version : version + QLatin1Char('-') + build;
    }
    return QStringLiteral("0.%1").arg(QFileInfo(programFile).lastModified().toSecsSinceEpoch());
}

QStringList folderEntries(const QString& folder)
{
    // Hidden and System bring in dot files and broken links as well. The sort by name matters to
    // stamp, which hashes the names in order: an unsorted listing could change the hash of an
    // unchanged folder.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// stat follows links, so this describes the file behind the path. Device and inode show a replaced
// file, size and time a rewritten one. The change time and link count are left out: making or
// removing a hard link to the program alters both. An empty path, as for an absent desktop entry,
// reads as missing.
QString fileIdentity(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return QStringLiteral("missing");
    return QStringLiteral("%1:%2:%3:%4.%5")
        .arg(info.st_dev)
        .arg(info.st_ino)
        .arg(info.st_size)
        .arg(info.st_mtim.tv_sec)
        .arg(info.st_mtim.tv_nsec);
}

// A plain tile for an application whose desktop entry names no usable icon:
// the profile apps tint the bundle's icon, so there must be one.
QImage placeholderIcon()
{
    QImage image(512, 512, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x8C, 0x8F, 0x99));
    painter.drawRoundedRect(QRectF(32, 32, 448, 448), 96, 96);
    return image;
}

// programFile must be the resolved path, since link() on Linux would otherwise link a symbolic
// link itself. Neither link() nor QFile::copy replaces an existing file, so the target name must
// be free.
bool placeProgram(const QString& programFile, const QString& target, Error* error)
{
    if (::link(QFile::encodeName(programFile).constData(), QFile::encodeName(target).constData()) == 0)
        return true;
    // Another file system, or a file the user may not link (protected hard links).
    if (!QFile::copy(programFile, target)) {
        setError(error, installError(QStringLiteral("Copie impossible : ") + programFile));
        return false;
    }
    QFile::setPermissions(target, QFile::permissions(programFile));
    return true;
}

bool isUpToDate(const QString& bundle, const QString& stamp)
{
    const auto info = readPropertyListFile(joinPath(bundle, QStringLiteral("Contents/Info.plist")));
    return info && info->toMap().value(kStampKey).toString() == stamp;
}

// A bundle this program made: a real folder (a link may lead anywhere, out
// of the folder) holding our mark, or, for bundles made before the mark, our
// stamp in a real Info.plist.
bool isMadeHere(const QString& bundle)
{
    const QFileInfo info(bundle);
    // isDir follows links, so a link to a folder passes it and needs its own test.
    if (info.isSymLink() || !info.isDir())
        return false;
    const QFileInfo mark(joinPath(bundle, kMadeHereMark));
    if (mark.isFile() && !mark.isSymLink())
        return true;
    // A link at either level would let a plist from elsewhere vouch for this folder.
    const QFileInfo contents(joinPath(bundle, QStringLiteral("Contents")));
    const QFileInfo plist(joinPath(bundle, QStringLiteral("Contents/Info.plist")));
    if (contents.isSymLink() || plist.isSymLink())
        return false;
    const auto read = readPropertyListFile(plist.filePath());
    return read && read->toMap().contains(kStampKey);
}

// Nothing at the path, or one of ours: the place may be (re)used.
bool isFreeOrOurs(const QString& path)
{
    // exists() is false for a broken link, which still occupies the name; hence the second test.
    const QFileInfo info(path);
    return (!info.exists() && !info.isSymLink()) || isMadeHere(path);
}

// Removes a bundle we made; a bundle we did not make stays, and the log and
// `leftInPlace` say so.
void removeIfMadeHere(const QString& path, QStringList* leftInPlace)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return;
    // Leftover .new and .old folders of an application since removed go here too, when they carry
    // the mark. Other entries pass in silence unless they end in .app.
    if (isMadeHere(path)) {
        removeItem(path);
    } else if (path.endsWith(QStringLiteral(".app"))) {
        log(QStringLiteral("Élément laissé en place dans le dossier des applications (non créé par Corvelle) : ") + path);
        if (leftInPlace)
            leftInPlace->append(path);
    }
}

} // namespace

// Rows are tried in table order and give at most one installation each: the first folder with an
// executable candidate wins. The test on names keeps two rows from yielding the same bundle name,
// as both would be written to one path.
QList<Installation> InstalledApplications::find(const QString& systemRoot)
{
    QList<Installation> found;
    QSet<QString> names;
    for (const KnownApplication& application : knownApplications()) {
        if (names.contains(application.bundleName))
            continue;
        for (const QString& folder : application.installFolders) {
            const QString rootedFolder = rooted(systemRoot, folder);
            QString program;
            for (const QString& candidate : application.programs)
                if (QFileInfo(joinPath(rootedFolder, candidate)).isExecutable()) {
                    program = candidate;
                    break;
                }
            if (program.isEmpty())
                continue;
            Installation installation;
            installation.application = application;
            installation.folder = rootedFolder;
            installation.program = program;
            // The table's name may be a link, say app to app-bin: program stays app, while
            // programFile is the path of app-bin. A hard link needs the latter.
            installation.programFile = QFileInfo(joinPath(rootedFolder, program)).canonicalFilePath();
            installation.desktopEntry = findDesktopEntry(application.desktopEntries);
            installation.version = packageVersion(systemRoot, application.packages);
            if (installation.version.isEmpty())
                installation.version = versionWithoutPackage(rootedFolder, installation.programFile);
            found.append(installation);
            names.insert(application.bundleName);
            break;
        }
    }
    return found;
}

QString InstalledApplications::stamp(const Installation& installation)
{
    // Only names are hashed. A file rewritten under the same name is reached through its symbolic
    // link and needs no rebuild; a name added or gone does. The newline keeps the names a, bc
    // apart from ab, c.
    QCryptographicHash listing(QCryptographicHash::Sha1);
    for (const QString& entry : folderEntries(installation.folder))
        listing.addData(QFile::encodeName(entry) + '\n');
    return QStringList{installation.folder, installation.programFile, fileIdentity(installation.programFile),
                       QString::fromLatin1(listing.result().toHex()), installation.version,
                       installation.desktopEntry, fileIdentity(installation.desktopEntry)}
        .join(QLatin1Char('\n'));
}

// bundlePath should be new or empty, because links onto existing names fail. A false return can
// leave a partial tree, which bringInStep removes.
bool InstalledApplications::buildBundle(const Installation& installation, const QString& bundlePath, Error* error)
{
    const QString macos = joinPath(bundlePath, QStringLiteral("Contents/MacOS"));
    const QString resources = joinPath(bundlePath, QStringLiteral("Contents/Resources"));
    if (!QDir().mkpath(macos) || !QDir().mkpath(resources)) {
        setError(error, installError(QStringLiteral("Dossier impossible : ") + bundlePath));
        return false;
    }
    // The mark comes before the contents, so that a build cut short is still recognised as ours
    // and can be cleared next time.
    QFile mark(joinPath(bundlePath, kMadeHereMark));
    if (!mark.open(QIODevice::WriteOnly)) {
        setError(error, installError(QStringLiteral("Marque impossible : ") + mark.fileName()));
        return false;
    }
    mark.close();
    for (const QString& entry : folderEntries(installation.folder)) {
        const QString target = joinPath(macos, entry);
        // Only this name gets the real file: with app linking to app-bin, MacOS/app becomes a hard
        // link or copy of app-bin, and MacOS/app-bin an ordinary symbolic link.
        if (entry == installation.program) {
            if (!placeProgram(installation.programFile, target, error))
                return false;
        } else if (!QFile::link(joinPath(installation.folder, entry), target)) {
            setError(error, installError(QStringLiteral("Lien impossible : ") + target));
            return false;
        }
    }

    QString name = installation.application.bundleName;
    QImage icon;
    if (!installation.desktopEntry.isEmpty())
        if (const auto entry = DesktopEntryFile::read(installation.desktopEntry))
            icon = iconForDesktopEntry(entry->value(QStringLiteral("Icon")));
    if (icon.isNull())
        icon = placeholderIcon();
    QFile iconFile(joinPath(resources, kIconFile));
    if (!iconFile.open(QIODevice::WriteOnly) || iconFile.write(icnsFromImage(icon)) < 0) {
        setError(error, installError(QStringLiteral("Icône impossible : ") + iconFile.fileName()));
        return false;
    }
    iconFile.close();

    // Info.plist comes last: its stamp says the bundle is complete, so an earlier failure must
    // leave no stamp behind.
    QVariantMap info;
    info.insert(QStringLiteral("CFBundleExecutable"), installation.program);
    info.insert(QStringLiteral("CFBundleIdentifier"), installation.application.bundleIdentifier);
    info.insert(QStringLiteral("CFBundleName"), name);
    info.insert(QStringLiteral("CFBundleIconFile"), kIconFile);
    info.insert(QStringLiteral("CFBundleShortVersionString"), installation.version);
    info.insert(QStringLiteral("CFBundleVersion"), installation.version);
    info.insert(QStringLiteral("CFBundlePackageType"), QStringLiteral("APPL"));
    info.insert(kStampKey, stamp(installation));
    if (!writePropertyListFile(joinPath(bundlePath, QStringLiteral("Contents/Info.plist")), info)) {
        setError(error, installError(QStringLiteral("Info.plist impossible : ") + bundlePath));
        return false;
    }
    return true;
}

QStringList InstalledApplications::bringInStep(const QString& applicationsFolder, const QString& systemRoot,
                                               Error* error, QStringList* leftInPlace)
{
    QStringList written;
    if (!QDir().mkpath(applicationsFolder)) {
        setError(error, installError(QStringLiteral("Dossier impossible : ") + applicationsFolder));
        return written;
    }
    QSet<QString> present;
    for (const Installation& installation : find(systemRoot)) {
        const QString name = installation.application.bundleName + QStringLiteral(".app");
        const QString bundle = joinPath(applicationsFolder, name);
        const QString fresh = joinPath(applicationsFolder, QStringLiteral(".") + name + QStringLiteral(".new"));
        const QString old = joinPath(applicationsFolder, QStringLiteral(".") + name + QStringLiteral(".old"));
        // Recorded before any check, so that the sweep at the end leaves an application's three
        // names alone even when its build fails, and a foreign item under one of them is not
        // reported twice.
        present.insert(name);
        present.insert(QFileInfo(fresh).fileName());
        present.insert(QFileInfo(old).fileName());
        // Something of the user's under one of our names: it stays, and this
        // application goes without its bundle.
        if (!isFreeOrOurs(bundle) || !isFreeOrOurs(fresh) || !isFreeOrOurs(old)) {
            const QString message = QStringLiteral("Application non préparée : « %1 » n'a pas été créé par Corvelle "
                                                   "dans %2 ; il est laissé en place")
                                        .arg(name, applicationsFolder);
            log(message);
            setError(error, installError(message));
            if (leftInPlace)
                for (const QString& path : {bundle, fresh, old})
                    if (!isFreeOrOurs(path))
                        leftInPlace->append(path);
            continue;
        }
        if (isUpToDate(bundle, stamp(installation)))
            continue;
        // Built beside and swapped in, so that the bundle is never half made.
        removeItem(fresh);
        Error buildError;
        if (!buildBundle(installation, fresh, &buildError)) {
            removeItem(fresh);
            log(QStringLiteral("Application non préparée : ") + buildError.message);
            setError(error, buildError);
            continue;
        }
        // QDir::rename does not overwrite, so the .old name must be free. Until the second rename
        // succeeds, the former bundle exists under that name.
        removeItem(old);
        if (QFileInfo::exists(bundle) && !QDir().rename(bundle, old)) {
            removeItem(fresh);
            continue;
        }
        if (!QDir().rename(fresh, bundle)) {
            // Puts the former bundle back, if there was one; the .new folder stays and the next
            // run clears it before building.
            QDir().rename(old, bundle);
            continue;
        }
        removeItem(old);
        written.append(installation.application.bundleName);
    }
    // Our bundles that no installed application stands behind go; whatever
    // else lies in the folder is the user's and stays.
    for (const QString& entry : QDir(applicationsFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        if (!present.contains(entry))
            removeIfMadeHere(joinPath(applicationsFolder, entry), leftInPlace);
    return written;
}

} // namespace platform

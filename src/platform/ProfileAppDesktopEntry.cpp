/*
 * Derives an id from a bundle's path and builds everything else on it: the entry file, the icon
 * file, the window class and the environment of the started program. Installing reads the bundle's
 * Info.plist, then writes the icon and the entry, each only when its content differs. The entry
 * records its bundle path, which lets the later sweeps go from the applications folder back to the
 * bundles and remove or rewrite entries without a separate list. The watcher runs the removal
 * sweep once when built and again after the watched folder has settled.
 */
#include "platform/ProfileAppDesktopEntry.h"
#include "platform/AtomicFile.h"
#include "platform/DesktopEntry.h"
#include "platform/DesktopEntryFile.h"
#include "platform/IcnsFile.h"
#include "platform/Paths.h"
#include "platform/PropertyList.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

#include <algorithm>

namespace platform {

namespace {

// Marks an entry as belonging to a profile app and names its bundle. The sweeps pass over a file
// without this key, even if its name fits their pattern.
const QString kBundleKey = QStringLiteral("X-Corvelle-Bundle");

// Keeps ASCII letters and digits and turns each run of other characters into one dash, with none
// at the start: "My Work (2)" gives "my-work-2-" in the loop, then "my-work-2". A name with no
// such character gives an empty result, which the caller must handle.
QString lettersAndDigits(const QString& name)
{
    QString slug;
    for (const QChar c : name.toLower()) {
        const bool plain = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        if (plain)
            slug += c;
        else if (!slug.isEmpty() && !slug.endsWith(QLatin1Char('-')))
            slug += QLatin1Char('-');
    }
    while (slug.endsWith(QLatin1Char('-')))
        slug.chop(1);
    return slug.left(48);
}

QString userIconsFolder()
{
    return joinPath(applicationSupportDirectory(), QStringLiteral("icons/hicolor/512x512/apps"));
}

// Compares first, so that an unchanged file is not replaced and its folder sees no change. Equal
// content counts as success; a missing or unreadable file is simply written.
bool writeIfChanged(const QString& path, const QByteArray& content, Error* error)
{
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == content)
        return true;
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        setError(error, Error::make(QStringLiteral("DesktopEntry"), QStringLiteral("dossier impossible : ") + path));
        return false;
    }
    return writeFileAtomically(path, content, error, QStringLiteral("DesktopEntry"));
}

// The innermost "*.app" folder holding the path.
QString enclosingBundle(const QString& path)
{
    QString bundle;
    const QStringList parts = QDir::cleanPath(path).split(QLatin1Char('/'));
    // Later matches overwrite earlier ones, so the deepest folder wins, and the last component is
    // not looked at: "/a/X.app/Contents/Y.app/run" gives "/a/X.app/Contents/Y.app".
    for (int i = 0; i < parts.size() - 1; ++i)
        if (parts.at(i).endsWith(QLatin1String(".app")))
            bundle = parts.mid(0, i + 1).join(QLatin1Char('/'));
    return bundle;
}

} // namespace

QString profileAppEntryId(const QString& bundlePath)
{
    // Cleaned before hashing, so that "/a/X.app/" and "/a/X.app" share one id. The hash covers the
    // whole path, which keeps two bundles of the same name in different folders apart.
    const QString clean = QDir::cleanPath(bundlePath);
    QString base = QFileInfo(clean).fileName();
    if (base.endsWith(QLatin1String(".app")))
        base.chop(4);
    const QByteArray hash = QCryptographicHash::hash(clean.toUtf8(), QCryptographicHash::Sha1).toHex().left(8);
    QString slug = lettersAndDigits(base);
    return QStringLiteral("corvelle-") + (slug.isEmpty() ? QString() : slug + QLatin1Char('-')) + QString::fromLatin1(hash);
}

QString profileAppWindowClass(const QString& bundlePath)
{
    QString id = profileAppEntryId(bundlePath);
    // The id starts with the fixed "corvelle-", so the first character exists and only that one
    // changes.
    id[0] = id.at(0).toUpper();
    return id;
}

QString profileAppEntryPath(const QString& bundlePath)
{
    return joinPath(userApplicationsDirectory(), profileAppEntryId(bundlePath) + QStringLiteral(".desktop"));
}

QString profileAppIconPath(const QString& bundlePath)
{
    return joinPath(userIconsFolder(), profileAppEntryId(bundlePath) + QStringLiteral(".png"));
}

QByteArray profileAppEntryText(const QString& bundlePath, const QString& name)
{
    const QString clean = QDir::cleanPath(bundlePath);
    // The tool and the bundle path are escaped separately, as each must stay a single argument
    // when the launcher splits the Exec line.
    const QString exec = DesktopEntryFile::escapeExecArgument(toolPath(QStringLiteral("open")))
        + QStringLiteral(" -n -a ") + DesktopEntryFile::escapeExecArgument(clean);
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Version=1.4\n");
    text += QStringLiteral("Name=") + DesktopEntryFile::escapeValue(name) + QLatin1Char('\n');
    text += QStringLiteral("Icon=") + profileAppEntryId(clean) + QLatin1Char('\n');
    text += QStringLiteral("Exec=") + exec + QLatin1Char('\n');
    text += QStringLiteral("Terminal=false\n");
    text += QStringLiteral("StartupNotify=true\n");
    text += QStringLiteral("StartupWMClass=") + profileAppWindowClass(clean) + QLatin1Char('\n');
    text += kBundleKey + QLatin1Char('=') + DesktopEntryFile::escapeValue(clean) + QLatin1Char('\n');
    return text.toUtf8();
}

bool installProfileAppEntry(const QString& bundlePath, Error* error)
{
    const auto info = readPropertyListFile(joinPath(bundlePath, QStringLiteral("Contents/Info.plist")));
    if (!info || info->typeId() != QMetaType::QVariantMap) {
        setError(error, Error::make(QStringLiteral("DesktopEntry"), QStringLiteral("Info.plist illisible : ") + bundlePath));
        return false;
    }
    const QVariantMap map = info->toMap();
    QString name = map.value(QStringLiteral("CFBundleDisplayName")).toString();
    // Without a display name the folder's name serves, less its last suffix: "Work.app" gives
    // "Work".
    if (name.isEmpty())
        name = QFileInfo(bundlePath).completeBaseName();
    QString iconFile = map.value(QStringLiteral("CFBundleIconFile")).toString();
    if (iconFile.isEmpty())
        iconFile = QStringLiteral("firefox.icns");
    // The property list may name the icon without its extension: "app" becomes "app.icns".
    if (!iconFile.endsWith(QLatin1String(".icns")))
        iconFile += QStringLiteral(".icns");
    // The icon is optional: when it cannot be opened, decoded or written, the entry is still
    // installed, and the result tells only about the entry.
    QFile icns(joinPath(bundlePath, QStringLiteral("Contents/Resources/") + iconFile));
    if (icns.open(QIODevice::ReadOnly)) {
        // Icons are small; an oversized file is not read whole. No buffer
        // larger than the file: QIODevice::read reserves its whole limit first.
        if (const auto png = pngFromIcns(icns.read(std::min<qint64>(icns.size(), 64 << 20)), 512))
            writeIfChanged(profileAppIconPath(bundlePath), *png, nullptr);
    }
    return writeIfChanged(profileAppEntryPath(bundlePath), profileAppEntryText(bundlePath, name), error);
}

void ensureProfileAppEntry(const QString& bundlePath)
{
    // Tests presence only, not content. A bundle whose icon could not be produced fails this test
    // every time and goes through the full installation again.
    if (QFileInfo(profileAppEntryPath(bundlePath)).isFile() && QFileInfo(profileAppIconPath(bundlePath)).isFile())
        return;
    installProfileAppEntry(bundlePath);
}

namespace {

// Each profile-app entry of the user's applications folder (the ones that
// name their bundle), with that bundle.
template <typename Visit>
void forEachProfileAppEntry(Visit visit)
{
    const QString folder = userApplicationsDirectory();
    // The names are collected before the first visit, so a visitor may delete the file it is
    // given.
    const QStringList entries = QDir(folder).entryList({QStringLiteral("corvelle-*.desktop")}, QDir::Files);
    for (const QString& file : entries) {
        const QString path = joinPath(folder, file);
        const auto entry = DesktopEntryFile::read(path);
        if (!entry || !entry->values.contains(kBundleKey))
            continue; // not a profile app's entry
        const QString bundle = entry->value(kBundleKey);
        // Judged by Info.plist and not by the folder, so a bundle folder left behind without it
        // counts as gone.
        const bool bundleExists = QFileInfo(joinPath(bundle, QStringLiteral("Contents/Info.plist"))).exists();
        visit(path, *entry, bundle, bundleExists);
    }
}

} // namespace

void removeOrphanProfileAppEntries()
{
    forEachProfileAppEntry([](const QString& path, const DesktopEntryFile&, const QString&, bool bundleExists) {
        if (bundleExists)
            return;
        QFile::remove(path);
        // The icon's name comes from the entry's own file name, since both are built as the id
        // plus a suffix. The bundle is not needed for it.
        QFile::remove(joinPath(userIconsFolder(), QFileInfo(path).completeBaseName() + QStringLiteral(".png")));
    });
}

void refreshProfileAppEntries()
{
    forEachProfileAppEntry([](const QString& path, const DesktopEntryFile& entry, const QString& bundle, bool bundleExists) {
        // An entry lying under another name than its bundle's id is left alone: the new text would
        // carry the icon and class of that other id.
        if (!bundleExists || profileAppEntryPath(bundle) != path)
            return;
        writeIfChanged(path, profileAppEntryText(bundle, entry.value(QStringLiteral("Name"))), nullptr);
    });
}

QList<QByteArray> windowClassEnvironment(const QString& executable)
{
    const QString bundle = enclosingBundle(executable);
    if (bundle.isEmpty() || !QFileInfo(profileAppEntryPath(bundle)).isFile())
        return {};
    const QByteArray id = profileAppEntryId(bundle).toUtf8();
    // The id is passed with its lower-case first letter; the upper-cased form belongs to
    // profileAppWindowClass alone.
    return {"MOZ_APP_REMOTINGNAME=" + id, "CHROME_DESKTOP=" + id + ".desktop"};
}

struct ProfileAppEntriesWatcher::Private {
    QString clonesFolder;
    QFileSystemWatcher watcher;
    QTimer settle;
};

ProfileAppEntriesWatcher::ProfileAppEntriesWatcher(const QString& clonesFolder, QObject* parent)
    : QObject(parent)
    , d(std::make_unique<Private>())
{
    d->clonesFolder = clonesFolder;
    d->settle.setSingleShot(true);
    d->settle.setInterval(500); // a rebuild removes and recreates the bundle
    connect(&d->settle, &QTimer::timeout, this, [this] {
        removeOrphanProfileAppEntries();
        rewatch();
    });
    // Each change restarts the timer, so a burst of changes leads to one sweep, 500 ms after the
    // last of them.
    connect(&d->watcher, &QFileSystemWatcher::directoryChanged, &d->settle, qOverload<>(&QTimer::start));
    // Catches the bundles that went while no watcher was running.
    removeOrphanProfileAppEntries();
    rewatch();
}

ProfileAppEntriesWatcher::~ProfileAppEntriesWatcher() = default;

void ProfileAppEntriesWatcher::rewatch()
{
    // Drops the old watch before choosing again, because the right folder changes when the clones
    // folder appears or goes. This is why rewatch follows each sweep.
    if (!d->watcher.directories().isEmpty())
        d->watcher.removePaths(d->watcher.directories());
    // Until the folder exists, its parent tells when it comes.
    const QString watched = QFileInfo(d->clonesFolder).isDir() ? d->clonesFolder : QFileInfo(d->clonesFolder).absolutePath();
    if (QFileInfo(watched).isDir())
        d->watcher.addPath(watched);
}

} // namespace platform

#include "clones/QLRCloneBuilder.h"
#include "platform/ProfileAppDesktopEntry.h"
#include "model/QLRProfileColors.h"
#include "platform/ContainedFiles.h"
#include "platform/ControlCharacters.h"
#include "platform/CopyOnWrite.h"
#include "platform/DirectoryEnumerator.h"
#include "platform/FileOperations.h"
#include "platform/FileVersion.h"
#include "platform/ImageFile.h"
#include "platform/ItemSwap.h"
#include "platform/Paths.h"
#include "platform/PropertyList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <mutex>

namespace {

const QString kDomain = QStringLiteral("QLRCloneBuilder");
// Turns off the application's own updater inside the clone: the clone follows
// its source application instead.
const QByteArray kPolicies = QByteArrayLiteral("{\"policies\": {\"DisableAppUpdate\": true}}");

std::optional<QString> stringValue(const QVariantMap& dictionary, const QString& key)
{
    const auto it = dictionary.constFind(key);
    if (it == dictionary.cend() || it->typeId() != QMetaType::QString)
        return std::nullopt;
    return it->toString();
}

std::optional<QVariantMap> readDictionary(const QString& path)
{
    const auto tree = platform::readPropertyListFile(path);
    if (!tree || tree->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return tree->toMap();
}

// The source's Info.plist, read once per version of the file: every profile
// of a family is built from the same source, and a start asks for each of
// them. A version that may still change unseen is read every time.
QVariantMap sourceInfo(const QString& sourceApp)
{
    struct Entry {
        platform::FileVersion version;
        QVariantMap info;
    };
    static std::mutex mutex;
    static QHash<QString, Entry> cache;
    const QString path = platform::joinPath(sourceApp, QStringLiteral("Contents/Info.plist"));
    const platform::FileVersion version = platform::fileVersion(path);
    const bool settled = version.isSettled();
    if (settled) {
        std::lock_guard lock(mutex);
        const auto it = cache.constFind(path);
        if (it != cache.cend() && it->version == version)
            return it->info;
    }
    const QVariantMap info = readDictionary(path).value_or(QVariantMap());
    if (settled) {
        std::lock_guard lock(mutex);
        if (cache.size() >= 64) // a handful of sources in practice
            cache.clear();
        cache.insert(path, Entry{version, info});
    }
    return info;
}

std::optional<QImage> loadImage(const QString& path)
{
    if (path.isEmpty() || !platform::fileExists(path))
        return std::nullopt;
    QImage image = platform::readImageFile(path);
    if (image.isNull())
        return std::nullopt;
    // In the form the smooth scaling works in: converted once here, in place,
    // rather than copied again for every size drawn.
    const QImage::Format working = image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (image.format() != working)
        image.convertTo(working);
    return image;
}

// The text as an XML property list can carry it: without the control
// characters XML forbids. Values compared by the reuse test are normalised
// this way, or a name holding such a character would be rebuilt every time.
QString storable(const QString& text)
{
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text) {
        if (!platform::isUnwritableCharacter(c))
            clean.append(c);
    }
    return clean;
}

// A name from the source's Info.plist used as one entry of Contents/MacOS.
bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".")
        && name != QLatin1String("..");
}

// Everything the reuse test compares, derived before anything is written.
struct BuildInputs {
    QString sourceApp;
    QString label;
    QString profile;
    QString banner;
    QColor color;
    QString emoji;
    QString photoPath;
    QString photoStamp;
    QString badgePath;
    QString version;
    QString colorHex;
    QString exe;
    QString sourceBundleID;
    QString sourceIconStamp;
    QString script;
    QString identityKey;
    QString clonePath;
    QString launcherPath;
};

const QString kSealPath = QStringLiteral("Contents/_CodeSignature/CodeResources");

bool isUpToDate(const BuildInputs& in)
{
    const auto info = readDictionary(platform::joinPath(in.clonePath, QStringLiteral("Contents/Info.plist")));
    if (!info)
        return false;
    auto is = [&](const char* key, const QString& expected, const std::optional<QString>& absent = std::nullopt) {
        const auto it = info->constFind(QString::fromLatin1(key));
        if (it == info->cend())
            return absent && *absent == expected;
        return it->typeId() == QMetaType::QString && it->toString() == expected;
    };
    if (!is("QLRSourceVersion", in.version) || !is("QLRColor", in.colorHex)
        || !is("QLREmoji", in.emoji, QString()) || !is("QLRBanner", in.banner, QString())
        || !is("QLRPhoto", in.photoStamp, QStringLiteral("none")) || !is("QLRSourcePath", in.sourceApp)
        || !is("QLRBuilderVersion", QLRCloneBuilder::builderVersion()) || !is("QLRProfile", in.identityKey)
        || !is("QLRSourceIcon", in.sourceIconStamp))
        return false;
    // The signature is the last thing a build writes: a clone without it was
    // left half-built by an earlier version of the builder.
    if (!platform::fileExists(platform::joinPath(in.clonePath, kSealPath)))
        return false;
    QFile launcher(in.launcherPath);
    return launcher.open(QIODevice::ReadOnly) && launcher.readAll() == in.script.toUtf8();
}

void applyInfoPlistEdits(QVariantMap& info, const BuildInputs& in)
{
    const QString displayName = QStringLiteral("%1 \u2013 %2").arg(in.label, in.profile);
    info.insert(QStringLiteral("CFBundleDisplayName"), displayName);
    info.insert(QStringLiteral("CFBundleName"), displayName);
    info.remove(QStringLiteral("CFBundleIconName"));
    info.insert(QStringLiteral("CFBundleIdentifier"),
                QStringLiteral("%1.profile-%2").arg(in.sourceBundleID, QLRCloneBuilder::profileSlug(in.profile)));
    info.insert(QStringLiteral("QLRSourceVersion"), in.version);
    info.insert(QStringLiteral("QLRColor"), in.colorHex);
    info.insert(QStringLiteral("QLRSourcePath"), in.sourceApp);
    info.insert(QStringLiteral("QLRBuilderVersion"), QLRCloneBuilder::builderVersion());
    info.insert(QStringLiteral("QLRProfile"), in.identityKey);
    info.insert(QStringLiteral("QLRSourceIcon"), in.sourceIconStamp);
    info.insert(QStringLiteral("QLREmoji"), in.emoji);
    info.insert(QStringLiteral("QLRBanner"), in.banner);
    info.insert(QStringLiteral("QLRPhoto"), in.photoStamp);
    info.insert(QStringLiteral("CFBundleExecutable"), QLRCloneBuilder::launcherName());
}

// Removes InfoPlist.strings from every localisation folder, so the edited
// names are the ones shown. Linked folders lead outside the clone: skipped.
void removeLocalizedNames(const QString& clonePath)
{
    const QString resources = platform::joinPath(clonePath, QStringLiteral("Contents/Resources"));
    const auto entries = platform::contentsOfDirectory(resources);
    if (!entries)
        return;
    for (const QString& entry : *entries) {
        if (!entry.endsWith(QLatin1String(".lproj")))
            continue;
        const QString strings = platform::joinPath(resources, entry + QStringLiteral("/InfoPlist.strings"));
        if (platform::isPlacedInside(strings, clonePath))
            QFile::remove(strings);
    }
}

void writePolicies(const QString& clonePath)
{
    const QString folder = platform::joinPath(clonePath, QStringLiteral("Contents/Resources/distribution"));
    const QString policies = platform::joinPath(folder, QStringLiteral("policies.json"));
    if (!platform::isPlacedInside(folder, clonePath))
        return;
    QDir().mkpath(folder);
    if (platform::isPlacedInside(policies, clonePath))
        platform::replaceFile(policies, kPolicies);
}

QString iconFileName(const QVariantMap& info)
{
    QString name = stringValue(info, QStringLiteral("CFBundleIconFile")).value_or(QStringLiteral("firefox.icns"));
    if (!name.endsWith(QLatin1String(".icns")))
        name += QStringLiteral(".icns");
    return name;
}

QString iconStampOf(const QString& sourceApp, const QVariantMap& sourceInfo)
{
    const QFileInfo icon(platform::joinPath(sourceApp, QStringLiteral("Contents/Resources/") + iconFileName(sourceInfo)));
    if (!icon.exists())
        return QStringLiteral("none");
    return QStringLiteral("%1:%2").arg(icon.lastModified().toMSecsSinceEpoch()).arg(icon.size());
}

// The folder, inside the clones folder, where this process assembles a clone
// before moving it into place. A build that dies leaves it behind;
// removeStaleBuildLeftovers() clears it at a later start.
const QString kStagingPrefix = QStringLiteral(".corvelle-build-");

QString stagingDirectory()
{
    return platform::joinPath(QLRCloneBuilder::clonesDirectory(),
                              kStagingPrefix + QString::number(QCoreApplication::applicationPid()));
}

// Leftovers named prefix + pid in the folder whose process is gone.
void removeLeftoversOfDeadProcesses(const QString& folder, const QString& prefix, const QString& suffix)
{
    const auto entries = platform::contentsOfDirectory(folder);
    if (!entries)
        return;
    for (const QString& entry : *entries) {
        if (!entry.startsWith(prefix) || !entry.endsWith(suffix))
            continue;
        bool number = false;
        const qint64 pid = entry.mid(prefix.size(), entry.size() - prefix.size() - suffix.size()).toLongLong(&number);
        if (number && pid != QCoreApplication::applicationPid() && !platform::processExists(pid))
            platform::removeItem(platform::joinPath(folder, entry));
    }
}

} // namespace

Error QLRCloneBuilder::errorWithMessage(const QString& message)
{
    return Error::make(kDomain, message);
}

QString QLRCloneBuilder::profileSlug(const QString& profile)
{
    QString slug = profile.toLower();
    for (QChar& unit : slug) {
        const char16_t u = unit.unicode();
        if (!((u >= 'a' && u <= 'z') || (u >= '0' && u <= '9')))
            unit = QLatin1Char('-');
    }
    return slug;
}

std::optional<QString> QLRCloneBuilder::cloneForSourceApp(const QString& sourceApp, const QString& appLabel,
                                                          const QString& profile,
                                                          const std::optional<QString>& bannerLabel,
                                                          const QColor& color, const QString& emoji,
                                                          const QString& photoPath, const QString& badgePath,
                                                          const QString& launchArgs, Error* error)
{
    auto failWith = [&](const Error& failure) -> std::optional<QString> {
        setError(error, failure);
        return std::nullopt;
    };
    auto failWithMessage = [&](const QString& message) { return failWith(errorWithMessage(message)); };

    // 1. Inputs. Pictures are only decoded when a build needs them: the reuse
    // test looks at the photo's date alone.
    BuildInputs in;
    in.sourceApp = sourceApp;
    in.label = appLabel.isEmpty() ? QStringLiteral("Firefox") : appLabel;
    in.profile = profile;
    in.banner = storable(bannerLabel && !bannerLabel->isEmpty() ? *bannerLabel : profile);
    in.color = color;
    in.emoji = storable(emoji);
    in.badgePath = badgePath;
    in.photoStamp = QStringLiteral("none");
    if (!photoPath.isEmpty() && platform::fileExists(photoPath)) {
        in.photoPath = photoPath;
        if (const auto seconds = platform::modificationTime(photoPath))
            in.photoStamp = QString::asprintf("%.0f", *seconds);
    }

    // 2–5. The source and what is derived from it.
    if (!platform::fileExists(sourceApp))
        return failWithMessage(QStringLiteral("Application introuvable : %1").arg(sourceApp));
    const QVariantMap source = sourceInfo(sourceApp);
    auto version = stringValue(source, QStringLiteral("CFBundleShortVersionString"));
    if (!version)
        version = stringValue(source, QStringLiteral("CFBundleVersion"));
    if (!version)
        return failWithMessage(QStringLiteral("Version de l'application source illisible"));
    in.version = *version;
    const auto hex = QLRProfileColors::hexForColor(color);
    if (!hex)
        return failWithMessage(QStringLiteral("Couleur invalide"));
    in.colorHex = *hex;
    const QString exe = stringValue(source, QStringLiteral("CFBundleExecutable")).value_or(QString());
    in.exe = exe.isEmpty() ? QStringLiteral("firefox") : exe;
    in.sourceBundleID = stringValue(source, QStringLiteral("CFBundleIdentifier")).value_or(QString());
    in.sourceIconStamp = iconStampOf(sourceApp, source);
    in.script = launcherScriptForSourceApp(sourceApp, in.version, in.exe, profile, launchArgs);
    in.identityKey = storable(identityKeyForAppLabel(in.label, profile));
    in.clonePath = clonePathForAppLabel(in.label, profile);
    in.launcherPath = platform::joinPath(in.clonePath, QStringLiteral("Contents/MacOS/") + launcherName());

    // 6. Reuse: nothing is written, not even a date.
    if (isUpToDate(in)) {
        platform::ensureProfileAppEntry(in.clonePath); // the desktop's launchers know it too
        return in.clonePath;
    }

    // 7. The clone is assembled beside its place and moved there as the last
    // step, so that the clone path holds a finished clone or the previous
    // one: a build that fails or is killed half-way never leaves a clone that
    // looks finished. A failed rebuild leaves the previous clone (which may be
    // running) and its desktop entry in place; its recorded inputs no longer
    // match, so the reuse test above never takes it for current and the next
    // build tries again.
    const QString staging = stagingDirectory();
    const QString built = platform::joinPath(staging, QFileInfo(in.clonePath).fileName());
    auto abandon = [&](const Error& failure) {
        platform::removeItem(staging);
        return failWith(failure);
    };
    auto abandonWithMessage = [&](const QString& message) { return abandon(errorWithMessage(message)); };
    platform::removeItem(staging);
    if (!QDir().mkpath(staging))
        return abandon(Error::make(QStringLiteral("NSCocoaErrorDomain"),
                                   QStringLiteral("Impossible de créer le dossier « %1 ».").arg(clonesDirectory())));

    // 8. A fresh copy of the source bundle, sharing its blocks where the file system can.
    if (!platform::cloneItem(sourceApp, built)) {
        Error copyError;
        if (!platform::copyItemSharingFiles(sourceApp, built, &copyError))
            return abandon(copyError);
    }

    // 9. The real executable must be in the copy (a name with a path in it is not).
    const QString exePath = platform::joinPath(built, QStringLiteral("Contents/MacOS/") + in.exe);
    if (!isPlainFileName(in.exe) || !platform::isExecutableFile(exePath))
        return abandonWithMessage(QStringLiteral("Exécutable « %1 » introuvable dans le clone").arg(in.exe));

    // 10–11. Identity and keys.
    const QString infoPath = platform::joinPath(built, QStringLiteral("Contents/Info.plist"));
    auto info = readDictionary(infoPath);
    if (!info)
        return abandonWithMessage(QStringLiteral("Info.plist du clone illisible"));
    applyInfoPlistEdits(*info, in);
    if (!platform::isPlacedInside(infoPath, built)
        || !platform::replaceFile(infoPath, platform::serializePropertyList(*info)))
        return abandonWithMessage(QStringLiteral("Écriture de l'Info.plist du clone impossible"));

    // 12–13. Names shown by the system, and the updater turned off.
    removeLocalizedNames(built);
    writePolicies(built);

    // 14. The launcher as main executable.
    const QString launcherPath = platform::joinPath(built, QStringLiteral("Contents/MacOS/") + launcherName());
    Error launcherError = errorWithMessage(QStringLiteral("Écriture du lanceur du clone impossible"));
    if (!platform::isPlacedInside(launcherPath, built))
        return abandon(launcherError);
    if (!platform::replaceFile(launcherPath, in.script.toUtf8(), 0644, &launcherError))
        return abandon(launcherError);
    platform::setPermissions(launcherPath, 0755);

    // 15. The tinted icon (a source without one still gets the drawn tile).
    const QString iconPath = platform::joinPath(built, QStringLiteral("Contents/Resources/") + iconFileName(*info));
    if (!platform::isPlacedInside(iconPath, built))
        return abandonWithMessage(QStringLiteral("Icône illisible : %1").arg(iconPath));
    QDir().mkpath(QFileInfo(iconPath).absolutePath());
    Error iconError;
    if (!tintIconAtPath(iconPath, color, in.banner, in.emoji, loadImage(in.photoPath), loadImage(in.badgePath),
                        &iconError))
        return abandon(iconError);

    // 16. A fresh signature.
    Error signError;
    if (!codesignClonePath(built, in.exe, in.sourceBundleID, &signError))
        return abandon(signError);

    // 17. Into place, dated now.
    Error placeError;
    if (!platform::moveIntoPlace(built, in.clonePath, &placeError))
        return abandon(placeError);
    platform::removeItem(staging);
    platform::touchModificationTime(in.clonePath);
    platform::installProfileAppEntry(in.clonePath); // the desktop's launchers know it too
    return in.clonePath;
}

QString QLRCloneBuilder::sourceIconStamp(const QString& sourceApp)
{
    return iconStampOf(sourceApp, sourceInfo(sourceApp));
}

void QLRCloneBuilder::removeStaleBuildLeftovers()
{
    removeLeftoversOfDeadProcesses(clonesDirectory(), kStagingPrefix, QString());
    removeLeftoversOfDeadProcesses(platform::temporaryDirectory(), QStringLiteral("qlr-icon-"),
                                   QStringLiteral(".iconset"));
}

#pragma once
#include "platform/Error.h"

#include <QColor>
#include <QImage>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// Every operation on profile apps: the clones folder and naming, the launcher
// script, the tinted icon, the signature, the build itself, and orphan
// removal. Stateless class operations (the only state is the per-process
// signing-identity cache). Builds run on the clone queue, one at a time.
class QLRCloneBuilder {
public:
    // Written into every clone; a clone made by another builder version is rebuilt.
    static QString builderVersion() { return QStringLiteral("19"); }
    // The main executable of every clone: the launcher script.
    static QString launcherName() { return QStringLiteral("corvelle-launch"); }

    // Folder and naming.
    static QString clonesDirectory();
    static void migrateLegacyClonesDirectory();
    static QString sanitizeFileName(const QString& name);
    static QString clonePathForAppLabel(const QString& label, const QString& profile);
    static QString identityKeyForAppLabel(const QString& label, const QString& profile);
    // Removes every clone whose identity key is not kept, sparing running ones
    // and bundles without a readable key (not made by us). Runs on the clone queue.
    // runningPaths are bundle paths with every symbolic link resolved.
    static void removeOrphanClonesKeepingKeys(const QSet<QString>& keep, const QSet<QString>& runningPaths);
    // Removes what builds of processes that died half-way left behind: their
    // staging folders in the clones folder and their temporary iconsets.
    // Runs on the clone queue at start-up.
    static void removeStaleBuildLeftovers();
    // The bundle-identifier suffix of a profile: lower-cased, then every UTF-16
    // code unit outside a-z and 0-9 replaced by "-".
    static QString profileSlug(const QString& profile);

    // The build. Returns the path of the reused or rebuilt clone, or nothing
    // with *error set. An empty appLabel means "Firefox"; an empty or absent
    // bannerLabel means the profile name; empty paths mean "none".
    static std::optional<QString> cloneForSourceApp(const QString& sourceApp, const QString& appLabel,
                                                    const QString& profile,
                                                    const std::optional<QString>& bannerLabel, const QColor& color,
                                                    const QString& emoji, const QString& photoPath,
                                                    const QString& badgePath, const QString& launchArgs,
                                                    Error* error = nullptr);
    static Error errorWithMessage(const QString& message);
    // What a clone records of its source's icon file (date and size, or
    // "none"): a changed source icon makes the clone out of date.
    static QString sourceIconStamp(const QString& sourceApp);

    // The launcher script: the same inputs always give the same bytes.
    static QString launcherScriptForSourceApp(const QString& sourceApp, const std::optional<QString>& version,
                                              const QString& executable, const QString& profile,
                                              const QString& launchArgs);

    // The Dock icon: replaces the icon file with the tinted set of every size.
    // A missing or unreadable icon file gives the tile without the source's
    // picture (and a log line), never a failure.
    static bool tintIconAtPath(const QString& iconPath, const QColor& color, const QString& label,
                               const QString& emoji, const std::optional<QImage>& photo,
                               const std::optional<QImage>& badge, Error* error = nullptr);
    // One size × size bitmap of the tinted icon. An absent label draws no banner.
    static QImage tintedRepFromImage(const QImage& image, int size, const QColor& color,
                                     const std::optional<QString>& label, const QString& emoji,
                                     const std::optional<QImage>& photo, const std::optional<QImage>& badge);
    // The same bitmap as PNG bytes; the large sizes are painted and encoded
    // a band of rows at a time, never whole.
    static QByteArray tintedRepPng(const QImage& image, int size, const QColor& color,
                                   const std::optional<QString>& label, const QString& emoji,
                                   const std::optional<QImage>& photo, const std::optional<QImage>& badge);
    // Name of the temporary iconset folder of this process.
    static QString iconsetDirectory();

    // Signing.
    static std::optional<QString> signingIdentity();
    static bool runCodesign(const QStringList& arguments, Error* error = nullptr);
    static bool codesignClonePath(const QString& clonePath, const QString& exeName, const QString& originalBundleID,
                                  Error* error = nullptr);
    // Forgets the identity found by signingIdentity(), as a new process would (tests).
    static void resetSigningIdentityCache();
};

#include "platform/LegacyFolders.h"
#include "platform/CopyOnWrite.h"
#include "platform/FileOperations.h"
#include "platform/FolderUse.h"
#include "platform/Log.h"
#include "platform/Paths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <functional>
#include <unistd.h>
#include <cstdio>

namespace platform {

namespace {

LegacyMoveReport g_lastReport;

// A link's target as written, relative or not.
QString linkText(const QString& path)
{
    char target[4096];
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
    return n > 0 ? QFile::decodeName(QByteArray(target, int(n))) : QString();
}

bool exists(const QString& path)
{
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

// A digest of a tree as it lies on disk: names, kinds, link targets, modes
// and file contents; links are never followed.
QByteArray treeDigest(const QString& root)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const std::function<void(const QString&, const QString&)> walk = [&](const QString& path, const QString& name) {
        const QFileInfo info(path);
        hash.addData(QFile::encodeName(name) + '\0');
        if (info.isSymLink()) {
            hash.addData("l" + QFile::encodeName(linkText(path)) + '\0');
        } else if (info.isDir()) {
            hash.addData("d");
            const QStringList items = QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                                           QDir::Name);
            for (const QString& item : items)
                walk(joinPath(path, item), name + QLatin1Char('/') + item);
        } else {
            hash.addData("f" + QByteArray::number(int(info.permissions())) + '\0');
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
                hash.addData("unreadable");
        }
    };
    walk(root, QStringLiteral("."));
    return hash.result();
}

// A symbolic link moved to another folder: made again there so that it still
// leads where it led (a relative target is rewritten from its new folder).
bool moveLink(const QString& from, const QString& to)
{
    const QFileInfo link(from);
    const QString target = linkText(from);
    QString moved = target;
    if (QFileInfo(target).isRelative()) {
        const QString absolute = QDir::cleanPath(joinPath(link.absolutePath(), target));
        moved = QDir(QFileInfo(to).absolutePath()).relativeFilePath(absolute);
    }
    if (!QFile::link(moved, to))
        return false;
    if (!QFile::remove(from)) {
        QFile::remove(to);
        return false;
    }
    return true;
}

// Across file systems: a copy beside the new place, checked against the
// original, renamed into place, and only then the original removed.
bool copyVerifyRemove(const QString& from, const QString& to, QString* problem)
{
    const QString staged = to + QStringLiteral(".corvelle-moving");
    removeItem(staged);
    Error error;
    if (!copyItem(from, staged, &error)) {
        removeItem(staged);
        *problem = error.message;
        return false;
    }
    if (treeDigest(from) != treeDigest(staged)) {
        removeItem(staged);
        *problem = QStringLiteral("la copie diffère de l'original");
        return false;
    }
    if (::rename(QFile::encodeName(staged).constData(), QFile::encodeName(to).constData()) != 0) {
        removeItem(staged);
        *problem = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    if (!removeItem(from))
        log(QStringLiteral("Copié vers %1, mais l'original n'a pas pu être retiré : %2").arg(to, from));
    return true;
}

struct Mover {
    FolderUse use = FolderUse::now();
    LegacyMoveReport report;

    void leaveInUse(const QString& from)
    {
        log(QStringLiteral("Utilisé par un programme en cours, déplacé à un prochain démarrage : ") + from);
        report.inUse.append(from);
    }
    void leaveNotMoved(const QString& from, const QString& why)
    {
        log(QStringLiteral("Déplacement impossible, laissé en place : %1 (%2)").arg(from, why));
        report.notMoved.append(from);
    }

    // Moves `from` to `to`; when `to` is a folder already, moves each item of
    // `from` into it the same way and removes `from` once it is empty.
    void move(const QString& from, const QString& to)
    {
        if (!exists(from))
            return;
        // A browser that runs on data of the old place would write it again
        // there, and lose what it writes meanwhile: left for a later start.
        // A folder is then taken apart: what no one uses within it moves.
        if (use.isUsed(from)) {
            const QFileInfo source(from);
            const bool folder = source.isDir() && !source.isSymLink();
            if (!folder || use.isUsedExactly(from) || !QDir().mkpath(to)) {
                leaveInUse(from);
                return;
            }
        }
        if (!exists(to)) {
            QDir().mkpath(QFileInfo(to).absolutePath());
            if (QFileInfo(from).isSymLink()) {
                if (!moveLink(from, to))
                    leaveNotMoved(from, QStringLiteral("lien"));
                return;
            }
            if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
                return;
            const int failure = errno;
            QString problem = QString::fromLocal8Bit(std::strerror(failure));
            if (failure == EXDEV && copyVerifyRemove(from, to, &problem))
                return;
            leaveNotMoved(from, problem);
            return;
        }
        const QFileInfo source(from);
        const QFileInfo target(to);
        if (!source.isDir() || source.isSymLink() || !target.isDir() || target.isSymLink()) {
            log(QStringLiteral("Déjà présent, l'ancien est gardé : ") + from);
            return;
        }
        const QStringList items = QDir(from).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QString& item : items)
            move(joinPath(from, item), joinPath(to, item));
        QDir().rmdir(from); // only when empty
    }
};

} // namespace

LegacyMoveReport moveLegacyUserFolders(const QString& domain)
{
    const QString library = joinPath(homeDirectory(), QStringLiteral("Library"));
    const QString oldData = joinPath(library, QStringLiteral("Application Support/Corvelle"));
    const QString newData = joinPath(applicationSupportDirectory(), QStringLiteral("Corvelle"));
    const QString settingsFile = domain + QStringLiteral(".plist");
    const QString oldSettings = joinPath(library, QStringLiteral("Preferences/") + settingsFile);
    const QString newSettings = joinPath(preferencesDirectory(), settingsFile);
    const bool dataMoves = QDir::cleanPath(oldData) != QDir::cleanPath(newData) && exists(oldData);
    const bool settingsMove = QDir::cleanPath(oldSettings) != QDir::cleanPath(newSettings) && exists(oldSettings);
    if (!dataMoves && !settingsMove) {
        g_lastReport = {};
        return g_lastReport;
    }
    Mover mover; // reads what the running processes use only when there is something to move
    if (dataMoves)
        mover.move(oldData, newData);
    if (settingsMove)
        mover.move(oldSettings, newSettings);
    g_lastReport = mover.report;
    return g_lastReport;
}

const LegacyMoveReport& lastLegacyMoveReport()
{
    return g_lastReport;
}

} // namespace platform

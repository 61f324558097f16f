/*
 * Serves settings from an in-memory snapshot of one property list and writes the whole map back on
 * each change. Every read or change of the values takes the mutex and then calls refreshLocked(),
 * which parses the file again only when its inode, time or size differs from the snapshot's.
 * setValue() and remove() edit the map and call writeLocked(), which records the new stamp so that
 * our own write causes no second parse. The typed getters go through value() and convert nothing.
 */
#include "platform/UserDefaults.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace platform {

UserDefaults::UserDefaults(const QString& domain)
    : m_domain(domain)
{
}

UserDefaults& UserDefaults::standard()
{
    static UserDefaults defaults(QString::fromLatin1(kStandardDomain));
    return defaults;
}

QString UserDefaults::filePath() const
{
    return joinPath(preferencesDirectory(), m_domain + QStringLiteral(".plist"));
}

bool UserDefaults::exists() const
{
    QMutexLocker lock(&m_mutex);
    refreshLocked();
    return QFileInfo::exists(m_snapshot.path) && !m_snapshot.unreadable;
}

namespace {

struct FileStamp {
    bool exists = false;
    quint64 inode = 0;
    qint64 modifiedNs = -1;
    qint64 size = -1;
};

// Any stat failure gives the default stamp, with size and time -1. It differs from that of a real
// file, so a deleted file makes refreshLocked() replace the old values with an empty map.
FileStamp stampOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    // Seconds and nanoseconds become one number: 2 s and 5 ns give 2000000005.
    return {true, quint64(st.st_ino), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec, qint64(st.st_size)};
}

} // namespace

// The caller must hold m_mutex. It is not recursive, so nothing called from here may use value()
// or another locking method.
void UserDefaults::refreshLocked() const
{
    const QString path = filePath();
    // The stamp is taken before the parse: if the file is replaced in between, the older stamp no
    // longer matches and the next call reads again.
    const FileStamp stamp = stampOf(path);
    if (m_snapshot.loaded && m_snapshot.path == path && m_snapshot.inode == stamp.inode
        && m_snapshot.modifiedNs == stamp.modifiedNs && m_snapshot.size == stamp.size)
        return;

    Snapshot fresh;
    fresh.path = path;
    fresh.inode = stamp.inode;
    fresh.modifiedNs = stamp.modifiedNs;
    fresh.size = stamp.size;
    fresh.loaded = true;
    if (stamp.exists) {
        QString problem;
        const auto parsed = readPropertyListFile(path, &problem);
        if (parsed && parsed->typeId() == QMetaType::QVariantMap) {
            fresh.values = parsed->toMap();
        } else {
            // A file that parses to something other than a dictionary counts as unreadable too.
            // The log line is written when this state begins, not again for each later version
            // that is also unreadable.
            fresh.unreadable = true;
            if (!m_snapshot.unreadable || m_snapshot.path != path)
                log(QStringLiteral("réglages illisibles (%1) : %2").arg(path, problem));
        }
    }
    m_snapshot = fresh;
}

void UserDefaults::writeLocked()
{
    const QString path = m_snapshot.path;
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (m_snapshot.unreadable && QFileInfo::exists(path)) {
        // Never overwrite a file we could not read: keep it aside for the user.
        const QString aside = path + QStringLiteral(".unreadable-")
            + QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-hhmmss"));
        if (QFile::rename(path, aside))
            log(QStringLiteral("réglages illisibles mis de côté : %1").arg(aside));
        m_snapshot.unreadable = false;
    }
    Error error;
    m_lastWriteOk = writePropertyListFile(path, m_snapshot.values, PlistFormat::Xml, &error);
    if (!m_lastWriteOk)
        log(QStringLiteral("écriture des réglages impossible (%1) : %2").arg(path, error.message));
    const FileStamp stamp = stampOf(path);
    m_snapshot.inode = stamp.inode;
    m_snapshot.modifiedNs = stamp.modifiedNs;
    m_snapshot.size = stamp.size;
}

QVariant UserDefaults::value(const QString& key) const
{
    QMutexLocker lock(&m_mutex);
    refreshLocked();
    return m_snapshot.values.value(key);
}

QVariantMap UserDefaults::all() const
{
    QMutexLocker lock(&m_mutex);
    refreshLocked();
    return m_snapshot.values;
}

std::optional<QString> UserDefaults::string(const QString& key) const
{
    const QVariant v = value(key);
    // The stored type must match exactly: a number 5 gives nullopt, not "5", just as a missing key
    // does.
    if (v.typeId() != QMetaType::QString)
        return std::nullopt;
    return v.toString();
}

std::optional<QVariantMap> UserDefaults::dictionary(const QString& key) const
{
    const QVariant v = value(key);
    if (v.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return v.toMap();
}

std::optional<QByteArray> UserDefaults::data(const QString& key) const
{
    const QVariant v = value(key);
    if (v.typeId() != QMetaType::QByteArray)
        return std::nullopt;
    return v.toByteArray();
}

void UserDefaults::setValue(const QString& key, const QVariant& value)
{
    // An invalid value means absence, as in contains(). This must come before the lock, because
    // remove() takes the same mutex.
    if (!value.isValid()) {
        remove(key);
        return;
    }
    QMutexLocker lock(&m_mutex);
    refreshLocked();
    m_snapshot.values.insert(key, value);
    writeLocked();
}

void UserDefaults::remove(const QString& key)
{
    QMutexLocker lock(&m_mutex);
    refreshLocked();
    // Removing an absent key writes nothing, so it cannot create a settings file.
    if (!m_snapshot.values.contains(key))
        return;
    m_snapshot.values.remove(key);
    writeLocked();
}

} // namespace platform

#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QMutex>
#include <QString>
#include <QVariant>
#include <optional>

namespace platform {

// The settings of one domain, kept as a property list at
// <preferences>/<domain>.plist. Every change is written at once,
// atomically. Keys are flat ("accessBookmark/firefox" is one key).
// The file is re-read when it changed on disk, so other writers are seen.
class UserDefaults {
public:
    static constexpr const char* kStandardDomain = "com.corvelle.app";

    explicit UserDefaults(const QString& domain);
    // The program's own domain.
    static UserDefaults& standard();

    QString domain() const { return m_domain; }
    QString filePath() const;
    // Whether the domain has a readable settings file.
    bool exists() const;

    QVariant value(const QString& key) const;
    bool contains(const QString& key) const { return value(key).isValid(); }
    std::optional<QString> string(const QString& key) const;
    std::optional<QVariantMap> dictionary(const QString& key) const;
    std::optional<QByteArray> data(const QString& key) const;
    QVariantMap all() const;

    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);
    // Writes already happen on every change; this only reports whether the last one worked.
    bool synchronize() const { return m_lastWriteOk; }

private:
    struct Snapshot {
        QString path;
        // What identifies one version of the file: atomic writes change the
        // inode, in-place writes the nanosecond time or the size.
        quint64 inode = 0;
        qint64 modifiedNs = -1;
        qint64 size = -1;
        bool loaded = false;
        bool unreadable = false;
        QVariantMap values;
    };

    void refreshLocked() const;
    void writeLocked();

    QString m_domain;
    mutable QMutex m_mutex;
    mutable Snapshot m_snapshot;
    bool m_lastWriteOk = true;
};

} // namespace platform

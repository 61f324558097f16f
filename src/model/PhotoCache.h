#pragma once
#include "platform/FileVersion.h"

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QString>

#include <functional>
#include <optional>

// Decoded profile photos, kept while their file stays the same version: the
// cards, the detail pane, the splash and the menu draw them again and again,
// and would otherwise read and decode the same PNG at every redraw. The
// pictures are shared with the views that show them (no copy). A file
// changed in the last moments is decoded but not kept, since its version
// proves nothing yet; past the budget, the least recently used go first.
class PhotoCache {
public:
    using Settled = std::function<bool(const platform::FileVersion&)>;
    static constexpr qint64 kDefaultBudget = 24 * 1024 * 1024;

    explicit PhotoCache(qint64 budgetBytes = kDefaultBudget, Settled settled = {});

    // The one the model uses.
    static PhotoCache& shared();

    // The picture in the file, or none when there is no readable picture.
    std::optional<QImage> photo(const QString& path);
    // Drops what is kept for the file (it is being replaced or removed).
    void forget(const QString& path);

    qsizetype count() const;
    qint64 bytes() const;

private:
    struct Entry {
        platform::FileVersion version;
        QImage image;
        quint64 lastUse = 0;
    };
    void evictBeyondBudget();

    const qint64 m_budget;
    const Settled m_settled;
    mutable QMutex m_mutex;
    QHash<QString, Entry> m_entries;
    qint64 m_bytes = 0;
    quint64 m_clock = 0;
};

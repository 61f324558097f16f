/*
 * Looks up a picture by path and file version, decodes it on a miss, and keeps it within a byte
 * budget. The mutex guards the entries, the byte total and the use counter, which must change
 * together. It is released while decoding, so a slow file does not block other lookups.
 */
#include "model/PhotoCache.h"

#include "platform/ImageFile.h"

PhotoCache::PhotoCache(qint64 budgetBytes, Settled settled)
    : m_budget(budgetBytes)
    , m_settled(settled ? std::move(settled) : Settled([](const platform::FileVersion& v) { return v.isSettled(); }))
{
}

PhotoCache& PhotoCache::shared()
{
    static PhotoCache cache;
    return cache;
}

std::optional<QImage> PhotoCache::photo(const QString& path)
{
    const platform::FileVersion version = platform::fileVersion(path);
    QMutexLocker lock(&m_mutex);
    const auto found = m_entries.find(path);
    if (found != m_entries.end()) {
        if (found->version == version) {
            found->lastUse = ++m_clock;
            return found->image;
        }
        // The file changed or vanished: the old picture leaves the total before anything else is
        // tried.
        m_bytes -= found->image.sizeInBytes();
        m_entries.erase(found);
    }
    if (!version.exists)
        return std::nullopt;
    lock.unlock();

    const QImage image = platform::readImageFile(path);
    if (image.isNull())
        return std::nullopt;

    // Kept only when the file read is still the version seen before reading.
    if (m_settled(version) && platform::fileVersion(path) == version) {
        lock.relock();
        // Another thread may have stored the same path during decoding; inserting again would
        // count its bytes twice.
        if (!m_entries.contains(path)) {
            m_entries.insert(path, Entry{version, image, ++m_clock});
            m_bytes += image.sizeInBytes();
            evictBeyondBudget();
        }
    }
    return image;
}

void PhotoCache::forget(const QString& path)
{
    QMutexLocker lock(&m_mutex);
    const auto found = m_entries.find(path);
    if (found == m_entries.end())
        return;
    m_bytes -= found->image.sizeInBytes();
    m_entries.erase(found);
}

void PhotoCache::evictBeyondBudget()
{
    // The last entry stays even when it alone exceeds the budget. The newest has the highest
    // lastUse, so older ones go first.
    while (m_bytes > m_budget && m_entries.size() > 1) {
        auto oldest = m_entries.begin();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
            if (it->lastUse < oldest->lastUse)
                oldest = it;
        m_bytes -= oldest->image.sizeInBytes();
        m_entries.erase(oldest);
    }
}

qsizetype PhotoCache::count() const
{
    QMutexLocker lock(&m_mutex);
    return m_entries.size();
}

qint64 PhotoCache::bytes() const
{
    QMutexLocker lock(&m_mutex);
    return m_bytes;
}

/*
 * Builds a file's version from a single stat, which follows links, and judges whether that version
 * is old enough to rely on. A failed stat gives the default value, which is never settled.
 */
#include "platform/FileVersion.h"

#include <QFile>

#include <algorithm>

#include <sys/stat.h>
#include <time.h>

namespace platform {

namespace {

constexpr qint64 kSettleNs = 2'000'000'000;

qint64 nanoseconds(const timespec& time)
{
    return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

} // namespace

bool FileVersion::isSettled() const
{
    timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // The later time counts; one ahead of the clock gives a negative age, so not settled.
    const qint64 latest = std::max(modifiedNs, changedNs);
    return exists && nanoseconds(now) - latest > kSettleNs;
}

FileVersion fileVersion(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {true, quint64(st.st_dev), quint64(st.st_ino), nanoseconds(st.st_mtim), nanoseconds(st.st_ctim),
            qint64(st.st_size)};
}

} // namespace platform

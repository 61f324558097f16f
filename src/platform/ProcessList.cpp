#include "platform/ProcessList.h"

#include <QDir>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr unsigned long kKernelThreadFlag = 0x00200000; // PF_KTHREAD

QByteArray readSmallFile(const char* path)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray data;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        data.append(buffer, n);
        if (data.size() > 1 << 20)
            break;
    }
    ::close(fd);
    return data;
}

QByteArray readExeLink(int pid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/exe", pid);
    char target[PATH_MAX];
    const ssize_t n = ::readlink(path, target, sizeof target);
    if (n <= 0 || n >= ssize_t(sizeof target))
        return {};
    return QByteArray(target, int(n));
}

struct StatFields {
    char state = '?';
    int parentPid = 0;
    int sessionId = 0;
    unsigned long flags = 0;
    qint64 startTime = 0;
};

std::optional<StatFields> readStat(int pid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", pid);
    const QByteArray stat = readSmallFile(path);
    // "pid (comm) state ppid …": the command may hold spaces and parentheses.
    const int close = stat.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    // fields[0] is field 3 of stat(5): state; 4 ppid; 6 session; 9 flags; 22 starttime.
    if (fields.size() < 20 || fields[0].isEmpty())
        return std::nullopt;
    StatFields result;
    result.state = fields[0].at(0);
    result.parentPid = fields[1].toInt();
    result.sessionId = fields[3].toInt();
    result.flags = fields[6].toULong();
    result.startTime = fields[19].toLongLong();
    return result;
}

// Whether the process runs as this user: its real and effective user ids are
// ours. The owner of /proc/<pid> is not enough, since a process that made
// itself undumpable shows as root's there.
bool ownedByUs(int pid)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/status", pid);
    const QByteArray status = readSmallFile(path);
    const int at = status.indexOf("\nUid:");
    if (at < 0)
        return false;
    const int end = status.indexOf('\n', at + 1);
    const QList<QByteArray> ids = status.mid(at + 5, end < 0 ? -1 : end - at - 5).simplified().split(' ');
    if (ids.size() < 2)
        return false;
    bool realOk = false;
    bool effectiveOk = false;
    const uint real = ids[0].toUInt(&realOk);
    const uint effective = ids[1].toUInt(&effectiveOk);
    const uid_t self = ::getuid();
    return realOk && effectiveOk && real == self && effective == self;
}

QString executableFromLink(const QByteArray& link)
{
    QString path = QString::fromLocal8Bit(link);
    // A binary replaced on disk while it runs keeps its old path with this mark.
    if (path.endsWith(QLatin1String(" (deleted)")))
        path.chop(10);
    return path;
}

// `settled` turns false for a process whose executable cannot be read and
// whose command line is not there yet (caught in the middle of exec): it is
// worth another look later.
std::optional<ProcessInfo> describe(int pid, const QByteArray& exeLink, bool* settled = nullptr)
{
    if (settled)
        *settled = true;
    const auto stat = readStat(pid);
    if (!stat || stat->state == 'Z' || stat->state == 'X' || (stat->flags & kKernelThreadFlag))
        return std::nullopt;
    // Another user's process is never one of our applications, whatever its
    // executable or command line names.
    if (!ownedByUs(pid))
        return std::nullopt;
    ProcessInfo info;
    info.pid = pid;
    info.parentPid = stat->parentPid;
    info.sessionId = stat->sessionId;
    info.startTime = stat->startTime;
    if (!exeLink.isEmpty()) {
        // The executable decides: a program outside any bundle that a bundle
        // only links to (a browser's crash helper) does not belong to it.
        info.executablePath = executableFromLink(exeLink);
        info.bundlePath = bundlePathHolding(info.executablePath);
        return info;
    }
    // The executable cannot be read (caught in exec, or not dumpable): the
    // command line is all there is to go by.
    const QStringList args = processArguments(pid);
    if (args.isEmpty()) {
        if (settled)
            *settled = false;
        return std::nullopt;
    }
    info.executablePath = args.first();
    info.bundlePath = bundlePathHolding(info.executablePath);
    return info;
}

} // namespace

QString bundlePathHolding(const QString& path)
{
    if (!path.startsWith(QLatin1Char('/')))
        return QString();
    const QString clean = QDir::cleanPath(path);
    // Search the folders above the last component, innermost first.
    int end = clean.lastIndexOf(QLatin1Char('/'));
    while (end > 0) {
        const int start = clean.lastIndexOf(QLatin1Char('/'), end - 1);
        const QStringView component = QStringView(clean).mid(start + 1, end - start - 1);
        if (component.size() > 4 && component.endsWith(QLatin1String(".app"), Qt::CaseInsensitive))
            return clean.left(end);
        end = start;
    }
    return QString();
}

std::optional<ProcessInfo> describeProcess(int pid)
{
    if (pid <= 0)
        return std::nullopt;
    return describe(pid, readExeLink(pid));
}

std::optional<qint64> processStartTime(int pid)
{
    if (pid <= 0)
        return std::nullopt;
    const auto stat = readStat(pid);
    if (!stat || stat->state == 'Z' || stat->state == 'X')
        return std::nullopt;
    return stat->startTime;
}

std::optional<double> processAgeSeconds(int pid)
{
    const auto started = processStartTime(pid);
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (!started || ticksPerSecond <= 0)
        return std::nullopt;
    const int fd = open("/proc/uptime", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    char text[64] = {};
    const ssize_t length = read(fd, text, sizeof text - 1);
    close(fd);
    if (length <= 0)
        return std::nullopt;
    const double uptime = std::strtod(text, nullptr);
    return std::max(0.0, uptime - double(*started) / double(ticksPerSecond));
}

bool processIsAlive(int pid, qint64 startTime)
{
    const auto current = processStartTime(pid);
    return current && (startTime == 0 || *current == startTime);
}

QStringList processArguments(int pid)
{
    if (pid <= 0)
        return {};
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/cmdline", pid);
    QByteArray data = readSmallFile(path);
    if (data.endsWith('\0'))
        data.chop(1);
    if (data.isEmpty())
        return {};
    QStringList args;
    for (const QByteArray& arg : data.split('\0'))
        args.append(QString::fromLocal8Bit(arg));
    return args;
}

QList<ProcessInfo> ProcessScanner::scan()
{
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return {};
    QHash<int, Entry> next;
    next.reserve(m_entries.size() + 64);
    QList<int> fresh;
    while (dirent* item = ::readdir(proc)) {
        char* end = nullptr;
        const long value = std::strtol(item->d_name, &end, 10);
        if (value <= 0 || value > INT_MAX || !end || *end != '\0')
            continue;
        const int pid = int(value);
        const QByteArray link = readExeLink(pid);
        const auto known = m_entries.constFind(pid);
        if (known != m_entries.cend() && known->exeLink == link) {
            next.insert(pid, *known);
            continue;
        }
        Entry entry;
        bool settled = true;
        const auto info = describe(pid, link, &settled);
        if (!settled)
            continue; // caught in the middle of exec: seen at the next scan
        entry.exeLink = link;
        if (info)
            entry.info = *info;
        next.insert(pid, entry);
        if (entry.info.pid != 0)
            fresh.append(pid);
    }
    ::closedir(proc);

    // A new process is classified once, against its parent and its session
    // leader as seen now.
    auto runsTheSame = [&next](const ProcessInfo& process, int otherPid) {
        const auto other = next.constFind(otherPid);
        if (otherPid == process.pid || other == next.cend() || other->info.pid == 0)
            return false;
        return process.bundlePath.isEmpty() ? other->info.executablePath == process.executablePath
                                            : other->info.bundlePath == process.bundlePath;
    };
    for (const int pid : fresh) {
        Entry& entry = next[pid];
        entry.application = !runsTheSame(entry.info, entry.info.parentPid) && !runsTheSame(entry.info, entry.info.sessionId);
    }
    m_entries.swap(next);

    QList<ProcessInfo> applications;
    applications.reserve(m_entries.size());
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
        if (it->info.pid != 0 && it->application)
            applications.append(it->info);
    std::sort(applications.begin(), applications.end(),
              [](const ProcessInfo& a, const ProcessInfo& b) { return a.pid < b.pid; });
    return applications;
}

} // namespace platform

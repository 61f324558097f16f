/*
 * Starts a dbus-daemon that detaches itself, and keeps the address and pid it prints; the
 * destructor ends it by that pid.
 */
#include "support/SessionBus.h"

#include <QProcess>

#include <csignal>
#include <sys/wait.h>

SessionBus::SessionBus()
{
    QProcess daemon;
    // --fork: the daemon detaches once it listens; it prints its address and pid.
    daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--fork"),
                                                 QStringLiteral("--print-address=1"), QStringLiteral("--print-pid=1")});
    // The process waited for is the launcher, which exits while the daemon lives on.
    if (!daemon.waitForFinished(10000) || daemon.exitCode() != 0)
        return;
    const QStringList lines = QString::fromUtf8(daemon.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.size() < 2)
        return;
    m_address = lines.at(0).trimmed();
    m_pid = lines.at(1).trimmed().toInt();
}

SessionBus::~SessionBus()
{
    // After a failed start the pid is 0, which kill would take as our own process group.
    if (m_pid > 0)
        ::kill(m_pid, SIGTERM);
}

#pragma once
#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

namespace platform {

struct ChildProcessResult {
    bool started = false;
    bool timedOut = false;
    int exitCode = -1;
};

// Runs a program in a process group of its own and waits for it, at most
// timeoutMs. On time-out the whole group is killed, so a child that never
// exits (or leaves helpers behind) cannot hold its caller for ever.
ChildProcessResult runChildProcess(const QString& program, const QStringList& arguments, int timeoutMs,
                                   const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());

} // namespace platform

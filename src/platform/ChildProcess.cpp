/*
 * Runs one program to its end with its three standard streams on the null device; the result's
 * flags tell apart not started, timed out and finished.
 */
#include "platform/ChildProcess.h"

#include <QProcess>

#include <csignal>
#include <unistd.h>

namespace platform {

ChildProcessResult runChildProcess(const QString& program, const QStringList& arguments, int timeoutMs,
                                   const QProcessEnvironment& environment)
{
    ChildProcessResult result;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // Runs in the child before the program starts, so the group's id equals the child's pid and
    // the kill of -pid reaches its helpers too.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
    process.start();
    if (!process.waitForStarted()) {
        return result;
    }
    result.started = true;
    const qint64 pid = process.processId();
    if (!process.waitForFinished(timeoutMs)) {
        result.timedOut = true;
        ::kill(-pid_t(pid), SIGKILL);
        process.waitForFinished(5000);
        return result;
    }
    // A crash or death by signal gives -1, like the default.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

} // namespace platform

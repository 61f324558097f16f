#include "platform/Workspace.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>

#include <csignal>

// First pieces only; the process list, launches and notifications come with the launching work.
namespace platform {

bool RunningApplication::isTerminated() const
{
    return pid <= 0 || ::kill(pid, 0) != 0;
}

bool RunningApplication::activate() const
{
    return false;
}

bool RunningApplication::terminate() const
{
    return pid > 0 && ::kill(pid, SIGTERM) == 0;
}

Workspace::Workspace() = default;

Workspace& Workspace::shared()
{
    static Workspace* workspace = new Workspace();
    return *workspace;
}

QList<RunningApplication> Workspace::runningApplications() const
{
    return {};
}

std::optional<RunningApplication> Workspace::runningApplication(int pid) const
{
    for (const RunningApplication& app : runningApplications())
        if (app.pid == pid)
            return app;
    return std::nullopt;
}

void Workspace::openApplication(const QString&, const QStringList&, OpenCompletion completion)
{
    if (completion)
        completion(std::nullopt, Error::make(QStringLiteral("Workspace"), QStringLiteral("not available")));
}

bool Workspace::openURL(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

void Workspace::revealInFileManager(const QStringList&) {}

bool Workspace::moveToTrash(const QString& path, Error* error)
{
    if (QFile::moveToTrash(path))
        return true;
    setError(error, Error::make(QStringLiteral("NSCocoaErrorDomain"), QStringLiteral("cannot move to the Trash: ") + path));
    return false;
}

} // namespace platform

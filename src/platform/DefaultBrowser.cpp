/*
 * Reads and changes the desktop's default browser by running xdg-settings in the background, at
 * most one process at a time. refresh() and makeDefault() both start it through run(), and
 * m_process holds the child until one of its two handlers clears it. A check ends in settle(); a
 * set emits finished() and then starts a check, so the new state is read back from the desktop
 * rather than assumed.
 */
#include "platform/DefaultBrowser.h"
#include "platform/Log.h"

#include <QProcess>
#include <QVariant>
#include <QStandardPaths>

namespace platform {

namespace {

const QString kSetting = QStringLiteral("default-web-browser");

QString toolPath()
{
    return QStandardPaths::findExecutable(QStringLiteral("xdg-settings"));
}

} // namespace

DefaultBrowserSetting::DefaultBrowserSetting(QString desktopEntryName, QObject* parent)
    : QObject(parent), m_entry(std::move(desktopEntryName))
{
}

DefaultBrowserSetting::~DefaultBrowserSetting()
{
    // Disconnecting comes first: kill() makes the process finish, and its handler would otherwise
    // run on an object being destroyed. The wait is bounded to one second.
    if (m_process) {
        m_process->disconnect(this);
        m_process->kill();
        m_process->waitForFinished(1000);
    }
}

void DefaultBrowserSetting::settle(State state)
{
    // The state is stored before the signal goes out, so a slot reading state() sees the new
    // value, and an unchanged answer stays silent.
    if (std::exchange(m_state, state) != state)
        emit stateChanged();
}

void DefaultBrowserSetting::refresh()
{
    // Requests made while a process runs collapse into one flag, so several of them cost one more
    // check, not one each.
    if (m_process) {
        m_refreshAfter = true;
        return;
    }
    run({QStringLiteral("check"), kSetting, m_entry}, false);
}

void DefaultBrowserSetting::makeDefault()
{
    // A set already under way is left to finish; a mere check is dropped, since its answer would
    // be out of date once the set has run.
    if (m_process && m_process->property("setting").toBool())
        return;
    if (m_process) {
        m_process->disconnect(this);
        m_process->kill();
        m_process->waitForFinished(1000);
        m_process->deleteLater();
        m_process = nullptr;
    }
    run({QStringLiteral("set"), kSetting, m_entry}, true);
}

void DefaultBrowserSetting::run(const QStringList& arguments, bool setting)
{
    const QString tool = toolPath();
    if (tool.isEmpty()) {
        settle(State::unknown);
        if (setting)
            emit finished(false, QStringLiteral("xdg-settings: not found"));
        return;
    }
    auto* process = new QProcess(this);
    process->setProperty("setting", setting);
    process->setStandardInputFile(QProcess::nullDevice());
    m_process = process;
    connect(process, &QProcess::finished, this, [this, process, setting](int code, QProcess::ExitStatus status) {
        // Cleared before any signal, so that busy() is false in the slots and they may start a new
        // run.
        m_process = nullptr;
        process->deleteLater();
        const bool ok = status == QProcess::NormalExit && code == 0;
        const QString out = QString::fromLocal8Bit(process->readAllStandardOutput()).trimmed();
        const QString err = QString::fromLocal8Bit(process->readAllStandardError()).trimmed();
        if (setting) {
            if (!ok)
                log(QStringLiteral("xdg-settings set default-web-browser a échoué : ") + err);
            emit finished(ok, ok ? QString() : (err.isEmpty() ? out : err));
            refresh();
            return;
        }
        // "yes" or "no" on standard output; anything else is no answer.
        if (ok && out == QLatin1String("yes"))
            settle(State::isDefault);
        else if (ok && out == QLatin1String("no"))
            settle(State::notDefault);
        else
            settle(State::unknown);
        if (std::exchange(m_refreshAfter, false))
            refresh();
    });
    connect(process, &QProcess::errorOccurred, this, [this, process, setting](QProcess::ProcessError error) {
        // Other errors, such as a crash, are followed by finished(), which does the cleanup; only
        // a process that never started gets no such signal.
        if (error != QProcess::FailedToStart)
            return;
        m_process = nullptr;
        process->deleteLater();
        settle(State::unknown);
        if (setting)
            emit finished(false, process->errorString());
    });
    process->start(tool, arguments);
}

} // namespace platform

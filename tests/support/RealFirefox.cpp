/*
 * Launches the installed firefox-esr inside a sandbox's folders and reports how each run ended.
 * The constructor makes the folders and builds one environment that every later run reuses;
 * createProfile is a run with fixed arguments. Only paths are kept from the sandbox, so it must
 * still exist when run is called.
 */
#include "support/RealFirefox.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <signal.h>
#include <unistd.h>

bool RealFirefox::isInstalled()
{
    return QFileInfo(QString::fromLatin1(kExecutable)).isExecutable();
}

RealFirefox::RealFirefox(const Sandbox& sandbox, bool headless)
    : m_home(sandbox.home())
    , m_profilesFolder(sandbox.firefoxProfiles())
{
    const QString tmp = sandbox.root() + QStringLiteral("/tmp");
    QDir().mkpath(tmp);
    QDir().mkpath(profilesFolder());

    // A copy taken now: variables the sandbox sets later don't reach Firefox.
    m_environment = QProcessEnvironment::systemEnvironment();
    // Firefox follows the XDG folders when they are set: keep it inside HOME.
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME",
                             "XDG_RUNTIME_DIR", "MOZ_NO_REMOTE", "MOZ_PROFILES_INI"})
        m_environment.remove(QString::fromLatin1(name));
    m_environment.insert(QStringLiteral("HOME"), m_home);
    m_environment.insert(QStringLiteral("TMPDIR"), tmp);
    m_environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
    // An inherited MOZ_HEADLESS has to be removed, or Firefox would open no windows even when they
    // are wanted.
    if (headless)
        m_environment.insert(QStringLiteral("MOZ_HEADLESS"), QStringLiteral("1"));
    else
        m_environment.remove(QStringLiteral("MOZ_HEADLESS"));
}

QString RealFirefox::profilesFolder() const
{
    return m_profilesFolder;
}

QString RealFirefox::profilesIni() const
{
    return profilesFolder() + QStringLiteral("/profiles.ini");
}

RealFirefox::Run RealFirefox::run(const QStringList& arguments, int timeoutMs) const
{
    Run result;
    QProcess process;
    process.setProgram(QString::fromLatin1(kExecutable));
    process.setArguments(arguments);
    process.setProcessEnvironment(m_environment);
    process.setWorkingDirectory(m_home);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    // Its own process group, so a timed-out run ends with every child it started.
    process.setChildProcessModifier([] { ::setsid(); });

    QElapsedTimer clock;
    clock.start();
    process.start();
    // The untouched result has started false and exitCode -1, so succeeded() is false.
    if (!process.waitForStarted(10000))
        return result;
    result.started = true;
    if (!process.waitForFinished(timeoutMs)) {
        // setsid made the child leader of a group whose id is its own pid; the negative pid
        // signals that whole group.
        result.timedOut = true;
        ::kill(-static_cast<pid_t>(process.processId()), SIGKILL);
        // Waits for the killed process to be collected before its output is read.
        process.waitForFinished(5000);
    }
    result.elapsedMs = clock.elapsed();
    result.output = process.readAll();
    // After a timeout or a crash exitCode stays -1, so it can't be mistaken for a real exit
    // status.
    if (!result.timedOut && process.exitStatus() == QProcess::NormalExit)
        result.exitCode = process.exitCode();
    return result;
}

RealFirefox::Run RealFirefox::createProfile(const QString& name, int timeoutMs) const
{
    return run({QStringLiteral("-CreateProfile"), name}, timeoutMs);
}

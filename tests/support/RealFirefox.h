#pragma once
#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class Sandbox;

// Runs Debian's firefox-esr against a sandbox: its HOME, a TMPDIR inside it, no
// session bus. Firefox keeps its profiles in ~/.config/mozilla/firefox, the
// folder the Firefox family reads, so profiles Firefox creates land where the
// model looks for them.
class RealFirefox {
public:
    static constexpr const char* kExecutable = "/usr/bin/firefox-esr";
    static bool isInstalled();

    struct Run {
        bool started = false;
        bool timedOut = false; // killed after the time limit
        int exitCode = -1;
        QByteArray output; // stdout and stderr together
        qint64 elapsedMs = 0;

        bool succeeded() const { return started && !timedOut && exitCode == 0; }
    };

    explicit RealFirefox(const Sandbox& sandbox, bool headless = true);

    // ~/.config/mozilla/firefox: profiles.ini and the profile folders.
    QString profilesFolder() const;
    QString profilesIni() const;
    QProcessEnvironment environment() const { return m_environment; }

    // Runs Firefox to completion; past `timeoutMs` it is killed with its whole
    // process group and the run is marked timed out.
    Run run(const QStringList& arguments, int timeoutMs = 30000) const;
    // "-CreateProfile NAME". Firefox takes a name with a space as "name path"
    // and then keeps running, so such names only end by the time limit.
    Run createProfile(const QString& name, int timeoutMs = 30000) const;

private:
    QString m_home;
    QString m_profilesFolder;
    QProcessEnvironment m_environment;
};

#pragma once
#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

class Sandbox;

// Runs Debian's firefox-esr against a sandbox: its HOME, a TMPDIR inside it, no
// session bus, and Firefox's profile folder (~/.config/mozilla/firefox) linked to
// the folder our Firefox family reads (<Application Support>/Firefox), so that
// profiles Firefox creates land where the model looks for them.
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

    // <Application Support>/Firefox: profiles.ini and the profile folders.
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
    QProcessEnvironment m_environment;
};

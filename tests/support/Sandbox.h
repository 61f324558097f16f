#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QTemporaryDir>

// A throwaway world for one test: its own HOME (so settings, application
// support, profiles.ini and the clones folder all land inside it) and its own
// applications folder. The environment is restored when it goes away.
class Sandbox {
public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    QString root() const { return m_dir.path(); }
    QString home() const;
    QString applications() const;
    // The user's data folder (~/.local/share) and settings folder (~/.config):
    // the sandbox clears the XDG variables, so both follow HOME.
    QString applicationSupport() const;
    QString preferences() const;
    // The folder of Firefox's profiles.ini as the program finds it here
    // (~/.config/mozilla/firefox unless ~/.mozilla/firefox exists).
    QString firefoxProfiles() const;

    // Sets an environment variable for the life of the sandbox.
    void setEnv(const char* name, const QString& value);
    void unsetEnv(const char* name);

    // Makes <applications>/<relativeName>.app with an Info.plist and an
    // executable (a copy of `executable`, or a tiny shell script when empty).
    QString addBundle(const QString& relativeName, const QString& executableName = QStringLiteral("engine"),
                      const QString& version = QStringLiteral("1.0"), const QString& executable = QString());
    // Writes a file, making its folder.
    static void writeFile(const QString& path, const QByteArray& content);
    static QByteArray readFile(const QString& path);
    // Writes a profiles.ini as a Gecko browser does: [General], then one
    // [ProfileN] per name with a relative Path "Profiles/<n>.<name>", and
    // makes each profile folder. Returns the folders in order.
    static QStringList writeProfilesIni(const QString& iniPath, const QStringList& names);

private:
    QTemporaryDir m_dir;
    QHash<QByteArray, std::optional<QByteArray>> m_savedEnv;
};

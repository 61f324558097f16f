#pragma once
#include "platform/Error.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace platform {

// A supported application as a Linux system installs it: where its files lie
// and what its desktop entry is called. Every row says what it was written from.
struct KnownApplication {
    QString bundleName;        // <bundleName>.app; starts with a catalogue prefix
    QString bundleIdentifier;  // CFBundleIdentifier of the bundle
    QStringList desktopEntries; // file names in <data folder>/applications, first found wins
    QStringList installFolders; // the first that holds one of `programs` is the installation
    QStringList programs;       // the main program's name in its folder
    QStringList packages;       // Debian package names, for the version
    QString evidence;
};
const QList<KnownApplication>& knownApplications();

// One application found on this system.
struct Installation {
    KnownApplication application;
    QString folder;      // its install folder
    QString program;     // the main program's name in the folder (and in MacOS/)
    QString programFile; // the real file it names (symbolic links followed)
    QString desktopEntry; // path of its desktop entry; empty when it has none
    QString version;
};

// Brings a folder of bundles in step with the applications installed on this
// system: one <name>.app per installed supported application, built as
//   Contents/Info.plist   identifier, executable, the package's version, icon
//   Contents/MacOS/       a symbolic link to every entry of the install folder,
//                         except the main program: a hard link to it where the
//                         file system allows, else a copy, so that a running
//                         engine's executable lies inside the bundle
//   Contents/Resources/app.icns  the desktop entry's icon
// An up-to-date bundle is left untouched; a changed installation (a package
// upgrade) gets its bundle rebuilt beside it and swapped in; bundles of
// applications no longer installed are removed. `systemRoot` prefixes the
// install folders and the package database (tests); desktop entries and icons
// are looked up in dataFolders().
class InstalledApplications {
public:
    static QList<Installation> find(const QString& systemRoot = QString());
    // The names of the bundles written (built or rebuilt). `leftInPlace`
    // receives the paths of the bundles in the folder that were not made here
    // and so stay untouched: one under the name of ours (that application
    // then goes without its bundle) or one no installed application stands behind.
    static QStringList bringInStep(const QString& applicationsFolder, const QString& systemRoot = QString(),
                                   Error* error = nullptr, QStringList* leftInPlace = nullptr);
    static bool buildBundle(const Installation& installation, const QString& bundlePath, Error* error = nullptr);
    // What identifies one state of an installation (program file, folder
    // listing, version, desktop entry); kept in the bundle's Info.plist.
    static QString stamp(const Installation& installation);
};

// Keeps the program's own applications folder in step while the program
// runs: watches each install folder found and brings the folder in step a
// few seconds after the last change (a package upgrade touches many files).
class InstalledApplicationsWatcher : public QObject {
    Q_OBJECT
public:
    explicit InstalledApplicationsWatcher(const QString& applicationsFolder, const QString& systemRoot = QString(),
                                          int settleMs = 3000, QObject* parent = nullptr);
    ~InstalledApplicationsWatcher() override;
    QStringList watchedPaths() const;

signals:
    // After a change brought bundles in step; the names rebuilt.
    void applicationsChanged(const QStringList& rebuilt);

private:
    void rewatch();
    void settle();
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace platform

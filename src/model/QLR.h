#pragma once
#include <QString>
#include <QStringList>

// Starting things through the system's `open` tool, the installed-application
// lookup and the profile lock query. Stateless.
class QLR {
public:
    // Runs `open` with the arguments and waits until it exits; the status is not examined.
    static void runOpenWithArguments(const QStringList& arguments);
    // <applications folder>/<name>.app, for every family.
    static QString getFirefoxPath(const QString& name);
    static void openFirefoxProfilesWindow(const QString& version);
    static void launchCloneApp(const QString& clonePath);
    static void openURL(const QString& url, const QString& appPath);
    // Bundle names under the applications folder (relative, without ".app") whose
    // path starts with one of the prefixes, case-insensitively, in walk order.
    static QStringList installedAppNamesMatchingPrefixes(const QStringList& prefixes);
    // Pid of the process holding the profile's .parentlock, 0 when none.
    static int lockHolderForProfileDirectory(const QString& directory);
};

#pragma once
#include <QString>
#include <QStringList>

#include <functional>

// Handing a link to a profile app, off the main thread. The caller's
// completion runs on the main thread afterwards (or never, if the program
// ends first).
namespace links {

using Completion = std::function<void(bool delivered, const QString& problem)>;

// What a hand-over to a running profile app needs, all known to the program:
// the profile app, the application it was made from (whose executable name it
// carries), and the arguments that select the profile, as the profile app's
// own launcher passes them. Nothing is taken from the running process.
struct HandOver {
    QString url;
    QString clonePath;
    QString sourceApp;
    QStringList profileArguments;
    // The running instance, whose windows are brought forward.
    int instancePid = 0;
};

// The engine of a running profile app is started again with the profile's
// arguments and the link; the engine passes both to the instance that holds
// the profile and exits, and the instance's windows are brought forward.
void handOverToRunningApp(const HandOver& handOver, Completion completion = {});

// A profile app that does not run is opened with the link, through the
// system's open command.
// `appArguments` go to the application when it starts (a private window).
void openWithLink(const QString& url, const QString& clonePath, Completion completion = {},
                  const QStringList& appArguments = {});

// The engine a profile app runs: its copy of the source application's
// executable, under the profile app's Contents/MacOS.
QString engineOfProfileApp(const QString& clonePath, const QString& sourceApp);

} // namespace links

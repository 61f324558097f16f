#include "links/LinkHandOver.h"
#include "model/QLR.h"
#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Spawn.h"
#include "platform/WindowActivation.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaObject>
#include <QObject>

#include <system_error>
#include <thread>

namespace links {

namespace {

// Both engines pass a link to their running instance and exit within a
// second; past this the completion reports the engine as stuck.
constexpr int kHandOverReportMs = 10000;
// How long a browser may take to start before a link is handed to it anyway.
constexpr double kInstanceStartupSeconds = 30;

// Lives on the main thread for the whole run, so that completions posted to
// it from a worker always find it.
QObject* mainThreadReceiver()
{
    static QObject* receiver = [] {
        auto* object = new QObject;
        if (QCoreApplication::instance())
            object->moveToThread(QCoreApplication::instance()->thread());
        return object;
    }();
    return receiver;
}

void report(const Completion& completion, bool delivered, const QString& problem)
{
    if (!problem.isEmpty())
        platform::log(problem);
    if (!completion)
        return;
    QMetaObject::invokeMethod(
        mainThreadReceiver(), [completion, delivered, problem] { completion(delivered, problem); }, Qt::QueuedConnection);
}

// Runs the work on a thread of its own, which also waits for (and reaps) the
// process it starts however long it runs. False when no thread can be had.
bool runOffMainThread(std::function<void()> work)
{
    mainThreadReceiver();
    try {
        std::thread(std::move(work)).detach();
        return true;
    } catch (const std::system_error& error) {
        platform::log(QStringLiteral("Lien non transmis : pas de fil d'exécution (%1)").arg(QString::fromLocal8Bit(error.what())));
        return false;
    }
}

} // namespace

QString engineOfProfileApp(const QString& clonePath, const QString& sourceApp)
{
    const auto sourceExecutable = platform::bundleExecutable(sourceApp);
    const QString name = sourceExecutable ? QFileInfo(*sourceExecutable).fileName() : QStringLiteral("firefox");
    return platform::joinPath(clonePath, QStringLiteral("Contents/MacOS/") + name);
}

void handOverToRunningApp(const HandOver& handOver, Completion completion)
{
    const bool started = runOffMainThread([handOver, completion] {
        const QString engine = engineOfProfileApp(handOver.clonePath, handOver.sourceApp);
        platform::waitForStartingProcessWindow(handOver.instancePid, kInstanceStartupSeconds);
        Error error;
        // The engine only passes the link on and exits: a helper, kept in our
        // session (see Detach).
        const auto pid = platform::spawnDetached(engine, handOver.profileArguments + QStringList{handOver.url}, &error,
                                                 platform::Detach::processGroup);
        if (!pid) {
            report(completion, false, QStringLiteral("Lien non transmis à %1 : %2").arg(handOver.clonePath, error.message));
            return;
        }
        platform::ProcessHandle process(*pid);
        platform::activateProcessWindows(handOver.instancePid);
        const auto status = process.waitForExit(kHandOverReportMs);
        if (status)
            report(completion, true, QString());
        else
            report(completion, false, QStringLiteral("Le moteur de %1 ne rend pas la main après un lien").arg(handOver.clonePath));
        if (!status)
            process.waitForExit(-1);
    });
    if (!started)
        report(completion, false, QString());
}

void openWithLink(const QString& url, const QString& clonePath, Completion completion, const QStringList& appArguments)
{
    const bool started = runOffMainThread([url, clonePath, completion, appArguments] {
        if (appArguments.isEmpty())
            QLR::openURL(url, clonePath);
        else
            QLR::runOpenWithArguments(QStringList{QStringLiteral("-a"), clonePath, url, QStringLiteral("--args")}
                                      + appArguments);
        report(completion, true, QString());
    });
    if (!started)
        report(completion, false, QString());
}

} // namespace links

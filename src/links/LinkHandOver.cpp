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

#include <thread>

namespace links {

namespace {

// Both engines pass a link to their running instance and exit within a
// second; past this the completion reports the engine as stuck.
constexpr int kHandOverReportMs = 10000;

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
// process it starts however long it runs.
void runOffMainThread(std::function<void()> work)
{
    mainThreadReceiver();
    std::thread(std::move(work)).detach();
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
    runOffMainThread([handOver, completion] {
        const QString engine = engineOfProfileApp(handOver.clonePath, handOver.sourceApp);
        Error error;
        const auto pid = platform::spawnDetached(engine, handOver.profileArguments + QStringList{handOver.url}, &error);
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
}

void openWithLink(const QString& url, const QString& clonePath, Completion completion)
{
    runOffMainThread([url, clonePath, completion] {
        QLR::openURL(url, clonePath);
        report(completion, true, QString());
    });
}

} // namespace links

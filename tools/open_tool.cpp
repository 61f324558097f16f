// `open`: opens applications and hands them links.
//   open [-n] -a APP [URL|FILE …] [--args ARG …]
// APP is a bundle path or the name of a bundle in the applications folder.
// -n starts a new instance even if one runs. Without -n, a running instance
// (one of this user's processes) is brought forward, and links go to it: the
// application's own executable is run again with the links, and its engine
// passes them to the running instance. For a profile app that executable is
// its launcher, which adds the profile's own arguments. Nothing is taken from
// the running process's command line: its engine may have rewritten it, and
// it says nothing trustworthy about what the link should be passed with.
// When APP does not run it is started with the links.
#include "platform/Paths.h"
#include "platform/ProcessList.h"
#include "platform/Spawn.h"
#include "platform/WindowActivation.h"
#include "tools/Tools.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <cstdio>

namespace {

// How long a hand-over process may take before we stop waiting for it: both
// engines pass a link to the running instance and exit within a second.
constexpr int kHandOverWaitMs = 10000;

int fail(const QString& message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    return 1;
}

int usage()
{
    std::fputs("Usage: open [-n] -a <application> [<url or file> ...] [--args <arguments> ...]\n", stderr);
    return 1;
}

std::optional<QString> findApplication(const QString& name)
{
    QStringList candidates;
    if (name.contains(QLatin1Char('/'))) {
        candidates << name;
    } else {
        const QString base = name.endsWith(QLatin1String(".app"), Qt::CaseInsensitive) ? name : name + QStringLiteral(".app");
        candidates << platform::joinPath(platform::applicationsDirectory(), base)
                   << platform::joinPath(platform::homeDirectory() + QStringLiteral("/Applications"), base);
    }
    for (const QString& candidate : candidates) {
        const QFileInfo info(candidate);
        if (info.isDir())
            return QDir::cleanPath(info.absoluteFilePath());
    }
    return std::nullopt;
}

// The applications whose bundle is `bundle`, oldest pid first.
QList<platform::ProcessInfo> instancesOf(const QString& bundle)
{
    QList<platform::ProcessInfo> found;
    platform::ProcessScanner scanner;
    for (const platform::ProcessInfo& process : scanner.scan())
        if (process.bundlePath == bundle)
            found.append(process);
    return found;
}

int spawnAndLeave(const QString& executable, const QStringList& arguments, const QString& appName)
{
    Error error;
    if (!platform::spawnDetached(executable, arguments, &error))
        return fail(QStringLiteral("Unable to launch application %1: %2").arg(appName, error.message));
    return 0;
}

} // namespace

int toolOpen(const QStringList& args)
{
    bool newInstance = false;
    std::optional<QString> appName;
    QStringList documents;
    QStringList appArguments;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == QLatin1String("--args")) {
            appArguments = args.mid(i + 1);
            break;
        }
        if (arg == QLatin1String("-n") || arg == QLatin1String("--new")) {
            newInstance = true;
        } else if (arg == QLatin1String("-a")) {
            if (i + 1 >= args.size())
                return usage();
            appName = args.at(++i);
        } else if (arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
            std::fprintf(stderr, "open: unrecognized option '%s'\n", qPrintable(arg));
            return usage();
        } else {
            documents << arg;
        }
    }
    if (!appName)
        return usage();

    // Files must exist; links (anything with a scheme) are passed as they are.
    for (QString& document : documents) {
        const QUrl url(document);
        if (url.isValid() && url.scheme().size() > 1)
            continue;
        const QFileInfo file(document);
        if (!file.exists())
            return fail(QStringLiteral("The file %1 does not exist.").arg(file.absoluteFilePath()));
        document = file.absoluteFilePath();
    }

    const auto bundle = findApplication(*appName);
    if (!bundle)
        return fail(QStringLiteral("Unable to find application named '%1'").arg(*appName));
    Error error;
    const auto executable = platform::bundleExecutable(*bundle, &error);
    if (!executable)
        return fail(QStringLiteral("Unable to launch application %1: %2").arg(*appName, error.message));

    if (!newInstance) {
        const QList<platform::ProcessInfo> running = instancesOf(*bundle);
        if (!running.isEmpty()) {
            const platform::ProcessInfo& instance = running.first();
            platform::activateProcessWindows(instance.pid);
            if (documents.isEmpty())
                return 0;
            const auto pid = platform::spawnDetached(*executable, documents, &error);
            if (!pid)
                return fail(QStringLiteral("Unable to hand the link to %1: %2").arg(*appName, error.message));
            // Wait until the engine has passed the link on; a process that is
            // still running then keeps running on its own.
            platform::ProcessHandle(*pid).waitForExit(kHandOverWaitMs);
            return 0;
        }
    }
    return spawnAndLeave(*executable, appArguments + documents, *appName);
}

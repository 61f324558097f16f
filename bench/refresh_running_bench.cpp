// refreshRunning() runs on every application launch and exit on the machine.
// Measured with 50 profiles against a list of 1000 running applications (an
// injected list: the cost of reading /proc is the platform's rescan, measured
// on its own below).
#include "clones/QLRCloneBuilder.h"
#include "model/AppState.h"
#include "platform/FolderGrants.h"
#include "platform/ProcessList.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int kProfiles = 50;
constexpr int kApplications = 1000;
constexpr int kOpenProfiles = 5;   // Gecko profiles whose lock is held
constexpr int kRunningClones = 10; // profile apps among the running applications

void writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(data);
}

void makeBundle(const QString& bundle)
{
    writeFile(bundle + QStringLiteral("/Contents/MacOS/engine"), "#!/bin/sh\n");
    QFile::setPermissions(bundle + QStringLiteral("/Contents/MacOS/engine"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    platform::writePropertyListFile(bundle + QStringLiteral("/Contents/Info.plist"),
                                    QVariantMap{{QStringLiteral("CFBundleExecutable"), QStringLiteral("engine")},
                                                {QStringLiteral("CFBundleShortVersionString"), QStringLiteral("1.0")}});
}

// A world of 50 profiles of one family, a few of them open, and 1000 running
// applications among which a few are profile apps of that family.
struct World {
    QTemporaryDir root;
    pid_t lockHolder = -1;
    std::unique_ptr<AppState> state;

    explicit World(const char* familyID)
    {
        const QString home = root.path() + QStringLiteral("/home");
        qputenv("HOME", QFile::encodeName(home));
        qputenv("CORVELLE_APPLICATIONS_DIR", QFile::encodeName(root.path() + QStringLiteral("/Applications")));
        qunsetenv("QLR_CLONES_DIR");
        const AppFamily& family = *AppFamilies::byId(QString::fromLatin1(familyID));
        makeBundle(root.path() + QStringLiteral("/Applications/") + family.prefixes.first() + QStringLiteral(".app"));
        platform::UserDefaults::standard().setValue(QStringLiteral("lastFamily"), family.id);

        QStringList names;
        for (int i = 0; i < kProfiles; ++i)
            names.append(QStringLiteral("Profil %1").arg(i, 2, 10, QLatin1Char('0')));
        QStringList lockFiles;
        if (family.engine == ProfileEngine::gecko) {
            const QString folder = QFileInfo(family.profilesIniPath()).absolutePath();
            QByteArray ini = "[General]\nStartWithLastProfile=1\n\n";
            for (int i = 0; i < kProfiles; ++i) {
                const QString path = QStringLiteral("Profiles/%1.p%2").arg(i).arg(i);
                ini += QStringLiteral("[Profile%1]\nName=%2\nIsRelative=1\nPath=%3\n\n").arg(i).arg(names[i], path).toUtf8();
                QDir().mkpath(folder + QLatin1Char('/') + path);
                writeFile(folder + QLatin1Char('/') + path + QStringLiteral("/.parentlock"), "");
                if (i < kOpenProfiles)
                    lockFiles.append(folder + QLatin1Char('/') + path + QStringLiteral("/.parentlock"));
            }
            writeFile(family.profilesIniPath(), ini);
            // The family's folder grant is opened and released around the lock queries.
            platform::UserDefaults::standard().setValue(QStringLiteral("accessBookmark/") + family.id,
                                                        *platform::createFolderBookmark(folder));
        } else {
            for (const QString& name : names)
                QDir().mkpath(family.userDataDir(name));
        }
        holdLocks(lockFiles);

        QList<platform::RunningApplication> list;
        int clones = 0;
        for (int pid = 100; list.size() < kApplications; ++pid) {
            const int kind = pid % 20;
            if (kind == 0 && clones < kRunningClones) {
                const QString clone = QLRCloneBuilder::clonePathForAppLabel(family.label, names[(pid / 20) % kProfiles]);
                list.append({pid, clone + QStringLiteral("/Contents/MacOS/engine"), clone, 1});
                ++clones;
            } else if (kind < 3) {
                const QString bundle = QStringLiteral("/Applications/Other %1.app").arg(pid);
                list.append({pid, bundle + QStringLiteral("/Contents/MacOS/other"), bundle, 1});
            } else {
                list.append({pid, QStringLiteral("/usr/bin/process-%1").arg(pid), QString(), 1});
            }
        }
        platform::Workspace::shared().setProcessListSource([list] { return list; });
        platform::Workspace::shared().rescan();
        state = std::make_unique<AppState>();
    }

    // Another process holds the locks, as browsers do (our own would not show).
    void holdLocks(const QStringList& files)
    {
        int ready[2];
        if (files.isEmpty() || ::pipe(ready) != 0)
            return;
        lockHolder = ::fork();
        if (lockHolder == 0) {
            for (const QString& file : files) {
                const int fd = ::open(QFile::encodeName(file).constData(), O_RDWR);
                struct flock lock {};
                lock.l_type = F_WRLCK;
                lock.l_whence = SEEK_SET;
                ::fcntl(fd, F_SETLK, &lock);
            }
            ::write(ready[1], "x", 1);
            ::pause();
            ::_exit(0);
        }
        char byte;
        ::read(ready[0], &byte, 1);
        ::close(ready[0]);
        ::close(ready[1]);
    }

    ~World()
    {
        state.reset();
        platform::Workspace::shared().setProcessListSource({});
        if (lockHolder > 0) {
            ::kill(lockHolder, SIGKILL);
            ::waitpid(lockHolder, nullptr, 0);
        }
    }
};

void checkWorld(benchmark::State& bench, const AppState& state, int expectedOpen)
{
    if (state.profiles().size() != kProfiles || state.openProfiles().size() != expectedOpen)
        bench.SkipWithError("the benchmark world is not what it should be");
}

void BM_RefreshRunning_Gecko(benchmark::State& bench)
{
    World world("firefox");
    world.state->refreshRunning();
    checkWorld(bench, *world.state, kOpenProfiles);
    for (auto _ : bench)
        world.state->refreshRunning();
    bench.counters["profiles"] = kProfiles;
    bench.counters["applications"] = kApplications;
}
BENCHMARK(BM_RefreshRunning_Gecko)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_RefreshRunning_UserDataDir(benchmark::State& bench)
{
    World world("brave");
    world.state->refreshRunning();
    checkWorld(bench, *world.state, kRunningClones);
    for (auto _ : bench)
        world.state->refreshRunning();
}
BENCHMARK(BM_RefreshRunning_UserDataDir)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

// The platform's own rescan of /proc, on this machine's processes.
void BM_ProcessRescan(benchmark::State& bench)
{
    platform::ProcessScanner scanner;
    size_t count = scanner.scan().size();
    for (auto _ : bench)
        count = scanner.scan().size();
    bench.counters["applications"] = double(count);
}
BENCHMARK(BM_ProcessRescan)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

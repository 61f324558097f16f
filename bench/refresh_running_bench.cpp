// refreshRunning() runs on every application launch and exit on the machine.
// Measured with 50 to 2000 profiles against a list of 1000 running
// applications (an injected list: the cost of reading /proc is the platform's
// rescan, measured on its own below); the time per profile must stay flat.
// The model's start-up with 2000 Gecko profiles is timed too: the window and
// the link channel wait for it.
#include "clones/QLRCloneBuilder.h"
#include "model/AppState.h"
#include "platform/FolderGrants.h"
#include "platform/ProcessList.h"
#include "platform/PropertyList.h"
#include "platform/SerialQueue.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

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
    int profiles = 0;

    // The source application has no Info.plist, so that the profile-app
    // builds the start queues (the clone builder's own benchmark) end at once
    // and do not blur the model's share.
    explicit World(const char* familyID, int profileCount)
        : profiles(profileCount)
    {
        const QString home = root.path() + QStringLiteral("/home");
        qputenv("HOME", QFile::encodeName(home));
        qputenv("CORVELLE_APPLICATIONS_DIR", QFile::encodeName(root.path() + QStringLiteral("/Applications")));
        qunsetenv("QLR_CLONES_DIR");
        const AppFamily& family = *AppFamilies::byId(QString::fromLatin1(familyID));
        const QString source = root.path() + QStringLiteral("/Applications/") + family.prefixes.first() + QStringLiteral(".app");
        makeBundle(source);
        QFile::remove(source + QStringLiteral("/Contents/Info.plist"));
        platform::UserDefaults::standard().setValue(QStringLiteral("lastFamily"), family.id);

        QStringList names;
        for (int i = 0; i < profileCount; ++i)
            names.append(QStringLiteral("Profil %1").arg(i, 4, 10, QLatin1Char('0')));
        QStringList lockFiles;
        if (family.engine == ProfileEngine::gecko) {
            const QString folder = QFileInfo(family.profilesIniPath()).absolutePath();
            QByteArray ini = "[General]\nStartWithLastProfile=1\n\n";
            for (int i = 0; i < profileCount; ++i) {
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
                const QString clone = QLRCloneBuilder::clonePathForAppLabel(family.label, names[(pid / 20) % profileCount]);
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
        // profiles.ini is not read from a cache in the moments after it was
        // written (file times are too coarse to tell two versions apart);
        // a browser's profiles.ini is older than that.
        QThread::msleep(2100);
    }

    void start()
    {
        state = std::make_unique<AppState>();
        state->cloneQueue().waitUntilIdle();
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

void checkWorld(benchmark::State& bench, const World& world, int expectedOpen)
{
    if (world.state->profiles().size() != world.profiles || world.state->openProfiles().size() != expectedOpen)
        bench.SkipWithError("the benchmark world is not what it should be");
}

// Argument: the number of profiles. Reported per refresh and per profile.
void BM_RefreshRunning_Gecko(benchmark::State& bench)
{
    World world("firefox", int(bench.range(0)));
    world.start();
    world.state->refreshRunning();
    checkWorld(bench, world, kOpenProfiles);
    for (auto _ : bench)
        world.state->refreshRunning();
    bench.counters["profiles"] = double(world.profiles);
    bench.counters["per_profile_us"] = benchmark::Counter(double(world.profiles) * 1e-6,
                                                          benchmark::Counter::kIsIterationInvariantRate
                                                              | benchmark::Counter::kInvert);
    bench.counters["applications"] = kApplications;
}
BENCHMARK(BM_RefreshRunning_Gecko)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Arg(2000)
    ->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_RefreshRunning_UserDataDir(benchmark::State& bench)
{
    World world("brave", int(bench.range(0)));
    world.start();
    world.state->refreshRunning();
    checkWorld(bench, world, kRunningClones);
    for (auto _ : bench)
        world.state->refreshRunning();
    bench.counters["profiles"] = double(world.profiles);
}
BENCHMARK(BM_RefreshRunning_UserDataDir)->Arg(50)->Arg(400)
    ->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

// The model's start-up with 2000 Gecko profiles, to the point where the
// window could be shown (the clone queue's work is not included: it runs
// beside the main thread).
void BM_Startup_Gecko(benchmark::State& bench)
{
    World world("firefox", int(bench.range(0)));
    for (auto _ : bench) {
        world.state.reset();
        world.state = std::make_unique<AppState>();
        bench.PauseTiming();
        world.state->cloneQueue().waitUntilIdle();
        QCoreApplication::processEvents(); // the queue's results, as the event loop would take them
        bench.ResumeTiming();
    }
    checkWorld(bench, world, kOpenProfiles);
    bench.counters["profiles"] = double(world.profiles);
}
// One start per repetition: between two, the clone queue works through the
// builds the start asked for (untimed, but long with 2000 profiles).
BENCHMARK(BM_Startup_Gecko)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)
    ->ReportAggregatesOnly(true);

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

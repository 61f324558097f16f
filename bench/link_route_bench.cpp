// What the program does with a link before any browser process is started,
// with 1 000 rules in its settings (none of which claims the link: every rule
// is tried, the worst case) and both clean-up switches on: the settings read,
// the rules matched, the link cleaned, the decision taken on the model, and
// the hand-off prepared. Starting the browser is the hand-off journey's
// (bench/link_handoff.sh); here its place is taken by a call that does nothing.
//
// BM_RouteLink               a link while the settings file stays as it is
//                            (the compiled rules are reused)
// BM_RouteLinkAfterEdit      the first link after the settings file changed
//                            on disk (read again, rules compiled again)
// BM_RouteCommand            `corvelle --route URL` as a whole process
//                            (0 rules gives the cost of the process itself)
#include "links/LinkDependencies.h"
#include "links/LinkRules.h"
#include "model/AppState.h"
#include "platform/PropertyList.h"
#include "platform/SerialQueue.h"
#include "platform/UserDefaults.h"

#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <benchmark/benchmark.h>

namespace {

const QString kLink = QStringLiteral(
    "https://www.google.com/url?sa=t&q=https%3A%2F%2Fwww.example.org%2Fsome%2Flong%2Fpath%2Fto%2Fa%2Fpage.html%3Fid%3D12345"
    "%26utm_source%3Dnewsletter%26utm_medium%3Dmail%26ref%3Dabc%23section-2&usg=AOvVaw");

// A mix of what people write: hosts, subdomain wildcards, paths, sources.
QVariantList rules(int count)
{
    QVariantList list;
    for (int i = 0; i < count; ++i) {
        QVariantMap rule{{"family", "firefox"}, {"profile", "Work"}};
        switch (i % 4) {
        case 0:
            rule.insert("pattern", QStringLiteral("host%1.example.com").arg(i));
            break;
        case 1:
            rule.insert("pattern", QStringLiteral("*.corp%1.test").arg(i));
            break;
        case 2:
            rule.insert("pattern", QStringLiteral("github.com/team%1/*").arg(i));
            break;
        case 3:
            rule.insert("pattern", QStringLiteral("*docs*/*/page%1?*").arg(i));
            rule.insert("source", QStringLiteral("mail%1").arg(i));
            break;
        }
        list.append(rule);
    }
    return list;
}

void writeFile(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(data);
}

// A home with Firefox and its profiles Home and Work, none open; the source
// application has no Info.plist, so that the profile-app builds the start
// queues end at once. Made once for the whole run (it waits for profiles.ini
// to settle); each benchmark puts its own rules in the settings.
struct World {
    QTemporaryDir root;
    std::unique_ptr<AppState> state;
    int handOffs = 0;
    std::optional<ScopedLinkDependencies> dependencies;

    World()
    {
        qputenv("HOME", QFile::encodeName(root.path() + QStringLiteral("/home")));
        qputenv("CORVELLE_APPLICATIONS_DIR", QFile::encodeName(root.path() + QStringLiteral("/Applications")));
        qunsetenv("QLR_CLONES_DIR");
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DATA_HOME");
        const AppFamily& firefox = *AppFamilies::byId(QStringLiteral("firefox"));
        writeFile(root.path() + QStringLiteral("/Applications/firefox.app/Contents/MacOS/firefox"), "#!/bin/sh\n");
        writeFile(firefox.profilesIniPath(), "[General]\nStartWithLastProfile=1\n\n"
                                             "[Profile0]\nName=Home\nIsRelative=1\nPath=Profiles/home\n\n"
                                             "[Profile1]\nName=Work\nIsRelative=1\nPath=Profiles/work\n\n");
        platform::UserDefaults& settings = platform::UserDefaults::standard();
        settings.setValue(QStringLiteral("lastFamily"), QStringLiteral("firefox"));
        settings.setValue(QStringLiteral("defaultLinkFamily"), QStringLiteral("firefox"));
        settings.setValue(QStringLiteral("defaultLinkProfile"), QStringLiteral("Home"));
        links::writeCleanup(settings, {true, true});

        LinkDependencies none;
        none.cloneRunning = [](const AppState&, const AppFamily&, const QString&) { return std::optional<int>(); };
        none.profileHeld = [](const AppState&, const AppFamily&, const QString&) { return false; };
        none.handOver = [this](const links::HandOver&) { ++handOffs; };
        none.openURLInApp = [this](const QString&, const QString&) { ++handOffs; };
        none.launch = [this](AppState&, const QString&, const QString&, std::function<void(bool)>, const QStringList&) {
            ++handOffs;
        };
        none.verifierChargement = [](AppState&, const QString&, const QString&) {};
        none.applicationForBundleIdentifier = [](const QString&) { return std::optional<QString>(); };
        none.openURLWithApplication = [](const QUrl&, const QString&) {};
        dependencies.emplace(none);
        // profiles.ini is not read from a cache in the moments after it was
        // written (file times are too coarse to tell two versions apart).
        QThread::msleep(2100);
        state = std::make_unique<AppState>();
        state->cloneQueue().waitUntilIdle();
    }

    ~World()
    {
        state.reset();
        dependencies.reset();
    }

    static std::unique_ptr<World>& shared()
    {
        static std::unique_ptr<World> world;
        return world;
    }
    static World& withRules(int count)
    {
        if (!shared())
            shared() = std::make_unique<World>();
        platform::UserDefaults::standard().setValue(QString::fromLatin1(links::keys::rules), rules(count));
        return *shared();
    }

    // The decision the program takes: cleaned, no rule, the default profile.
    bool decidesAsExpected(int ruleCount) const
    {
        const links::RouteDecision decision = state->decideLink(kLink);
        return decision.kind == links::RouteDecision::Kind::deliver && decision.profile == QLatin1String("Home")
            && decision.link == QLatin1String("https://www.example.org/some/long/path/to/a/page.html?id=12345&ref=abc#section-2")
            && links::readLinkSettings(platform::UserDefaults::standard()).rules.size() == ruleCount;
    }
};

void BM_RouteLink(benchmark::State& bench)
{
    World& world = World::withRules(int(bench.range(0)));
    if (!world.decidesAsExpected(int(bench.range(0))))
        bench.SkipWithError("the benchmark world does not route as it should");
    const QUrl link(kLink);
    const int before = world.handOffs;
    for (auto _ : bench)
        world.state->route(link);
    if (world.handOffs - before != int(bench.iterations()))
        bench.SkipWithError("not every link was handed off");
}
BENCHMARK(BM_RouteLink)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_RouteLinkAfterEdit(benchmark::State& bench)
{
    World& world = World::withRules(1000);
    if (!world.decidesAsExpected(1000))
        bench.SkipWithError("the benchmark world does not route as it should");
    // Another writer of the same file (the Links sheet of another instance, a script).
    platform::UserDefaults other(QString::fromLatin1(platform::UserDefaults::kStandardDomain));
    const QUrl link(kLink);
    int edit = 0;
    for (auto _ : bench) {
        bench.PauseTiming();
        other.setValue(QStringLiteral("edit"), ++edit);
        bench.ResumeTiming();
        world.state->route(link);
    }
}
BENCHMARK(BM_RouteLinkAfterEdit)->Unit(benchmark::kMillisecond);

void BM_RouteCommand(benchmark::State& bench)
{
    World::withRules(int(bench.range(0)));
    const QString program = QStringLiteral(CORVELLE_BINARY_DIR "/corvelle");
    for (auto _ : bench) {
        QProcess process;
        process.start(program, {QStringLiteral("--route"), kLink});
        if (!process.waitForFinished(30000) || process.exitCode() != 0
            || !process.readAllStandardOutput().contains("default profile")) {
            bench.SkipWithError("corvelle --route did not answer as it should");
            break;
        }
    }
}
BENCHMARK(BM_RouteCommand)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    World::shared().reset();
    return 0;
}

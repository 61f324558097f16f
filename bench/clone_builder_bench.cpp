// The profile-app builder's three costs: the reuse path (target < 1 ms), a
// rebuild of the firefox-esr bundle wrapper against `cp -a` of the same tree
// in the same run (target ≤ 1.2 × cp -a + 0.3 s), and the icon set with its
// ICNS (target < 150 ms). Run with --benchmark_repetitions=10 and compare the
// medians; firefox-esr must be installed for the bundle benchmarks.
#include "clones/QLRCloneBuilder.h"
#include "platform/PropertyList.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

const QString kFirefoxDir = QStringLiteral("/usr/lib/firefox-esr");

// One throwaway world for the whole run: HOME, clones folder and our tool stand-ins.
struct World {
    QTemporaryDir root;
    QString source;
    QString icon;

    World()
    {
        qputenv("HOME", root.path().toUtf8());
        qputenv("CORVELLE_TOOLS_DIR", QByteArray(CORVELLE_BINARY_DIR) + "/bin");
        qunsetenv("QLR_CLONES_DIR");
        source = makeFirefoxWrapper(root.path() + QStringLiteral("/Applications"));
        icon = root.path() + QStringLiteral("/firefox.icns");
        if (!source.isEmpty())
            QFile::copy(source + QStringLiteral("/Contents/Resources/firefox.icns"), icon);
    }

    static QByteArray bigEndian(quint32 value)
    {
        QByteArray out;
        out.append(char(value >> 24)).append(char(value >> 16)).append(char(value >> 8)).append(char(value));
        return out;
    }

    static QByteArray icns()
    {
        QByteArray body;
        for (const auto& [side, type] : {std::pair{16, "icp4"}, {32, "icp5"}, {64, "icp6"}, {128, "ic07"}}) {
            QFile png(QStringLiteral("/usr/share/icons/hicolor/%1x%1/apps/firefox-esr.png").arg(side));
            if (!png.open(QIODevice::ReadOnly))
                continue;
            const QByteArray data = png.readAll();
            const quint32 length = quint32(data.size() + 8);
            body += QByteArray(type, 4);
            body += bigEndian(length);
            body += data;
        }
        const quint32 total = quint32(body.size() + 8);
        return QByteArray("icns") + bigEndian(total) + body;
    }

    // The bundle wrapper the tests use: links to every entry of firefox-esr's
    // folder, the main binary copied, an Info.plist and an icon.
    static QString makeFirefoxWrapper(const QString& folder)
    {
        if (!QFile::exists(kFirefoxDir + QStringLiteral("/firefox-esr")))
            return QString();
        const QString bundle = folder + QStringLiteral("/Firefox.app");
        const QString macos = bundle + QStringLiteral("/Contents/MacOS");
        QDir().mkpath(macos);
        QDir().mkpath(bundle + QStringLiteral("/Contents/Resources"));
        for (const QString& entry : QDir(kFirefoxDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
            if (entry == QLatin1String("firefox-esr"))
                QFile::copy(kFirefoxDir + QLatin1Char('/') + entry, macos + QLatin1Char('/') + entry);
            else
                QFile::link(kFirefoxDir + QLatin1Char('/') + entry, macos + QLatin1Char('/') + entry);
        }
        QFile icon(bundle + QStringLiteral("/Contents/Resources/firefox.icns"));
        if (icon.open(QIODevice::WriteOnly))
            icon.write(icns());
        const QSettings ini(kFirefoxDir + QStringLiteral("/application.ini"), QSettings::IniFormat);
        const QString version = ini.value(QStringLiteral("App/Version"), QStringLiteral("0")).toString();
        platform::writePropertyListFile(bundle + QStringLiteral("/Contents/Info.plist"),
                                        QVariantMap{{QStringLiteral("CFBundleExecutable"), QStringLiteral("firefox-esr")},
                                                    {QStringLiteral("CFBundleIdentifier"), QStringLiteral("org.mozilla.firefox")},
                                                    {QStringLiteral("CFBundleIconFile"), QStringLiteral("firefox.icns")},
                                                    {QStringLiteral("CFBundleShortVersionString"), version}});
        return bundle;
    }
};

World& world()
{
    static World instance;
    return instance;
}

std::optional<QString> build(const QColor& color)
{
    return QLRCloneBuilder::cloneForSourceApp(world().source, QStringLiteral("Firefox"), QStringLiteral("Work"),
                                              QStringLiteral("Boulot"), color, QStringLiteral("\U0001F98A"), QString(),
                                              QString(), QStringLiteral("-no-remote -P 'Work'"));
}

void BM_ReusePath(benchmark::State& state)
{
    if (world().source.isEmpty() || !build(Qt::blue))
        return state.SkipWithError("no firefox-esr wrapper");
    for (auto _ : state)
        benchmark::DoNotOptimize(build(Qt::blue));
}

void BM_RebuildFirefoxWrapper(benchmark::State& state)
{
    if (world().source.isEmpty())
        return state.SkipWithError("no firefox-esr wrapper");
    static int round = 0; // across repetitions too, or a repetition could start on the colour last built
    for (auto _ : state) // a new colour each time: every request is a rebuild
        if (!build(QColor::fromHsv((round++ * 37) % 360, 200, 200)))
            return state.SkipWithError("build failed");
}

void BM_CpAOfTheSameTree(benchmark::State& state)
{
    if (world().source.isEmpty())
        return state.SkipWithError("no firefox-esr wrapper");
    const QString target = world().root.path() + QStringLiteral("/cp-a-copy.app");
    for (auto _ : state) {
        state.PauseTiming();
        QDir(target).removeRecursively();
        state.ResumeTiming();
        QProcess::execute(QStringLiteral("/bin/cp"), {QStringLiteral("-a"), world().source, target});
    }
}

void BM_IconSetAndIcns(benchmark::State& state)
{
    if (world().icon.isEmpty())
        return state.SkipWithError("no icon");
    QImage badge(512, 512, QImage::Format_ARGB32);
    badge.fill(QColor(255, 113, 57));
    for (auto _ : state)
        if (!QLRCloneBuilder::tintIconAtPath(world().icon, QColor(0x34, 0x78, 0xF6), QStringLiteral("Boulot"),
                                             QStringLiteral("\U0001F98A"), std::nullopt, badge))
            return state.SkipWithError("icon failed");
}

BENCHMARK(BM_ReusePath)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RebuildFirefoxWrapper)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CpAOfTheSameTree)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IconSetAndIcns)->Unit(benchmark::kMillisecond)->UseRealTime();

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

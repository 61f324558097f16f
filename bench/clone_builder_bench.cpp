// The profile-app builder's costs: the reuse path as the program calls it
// (badge, photo and emoji set; target < 1 ms), a second start with 50
// profiles of which 25 without appearance (target < 100 ms of clone-queue
// work), a rebuild of the firefox-esr bundle wrapper against `cp -a` of the
// same tree in the same run (target ≤ 1.2 × cp -a + 100 ms), the icon set with
// its ICNS (target < 60 ms), and the new disk a Chromium profile app takes
// (target < 5 MB). Run with --benchmark_repetitions and compare the medians
// (bench/run_all.sh does); firefox-esr and chromium must be installed.
#include "clones/QLRCloneBuilder.h"
#include "model/AppState.h"
#include "model/QLRProfileColors.h"
#include "platform/SerialQueue.h"
#include "platform/UserDefaults.h"
#include "platform/PropertyList.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <chrono>
#include <sys/stat.h>

#include <benchmark/benchmark.h>

namespace {

const QString kFirefoxDir = QStringLiteral("/usr/lib/firefox-esr");
const QString kChromiumDir = QStringLiteral("/usr/lib/chromium");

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
        return makeWrapper(folder, QStringLiteral("Firefox"), kFirefoxDir, QStringLiteral("firefox-esr"));
    }

    static QString makeWrapper(const QString& folder, const QString& name, const QString& engineDir, const QString& binary)
    {
        if (!QFile::exists(engineDir + QLatin1Char('/') + binary))
            return QString();
        const QString bundle = folder + QLatin1Char('/') + name + QStringLiteral(".app");
        const QString macos = bundle + QStringLiteral("/Contents/MacOS");
        QDir().mkpath(macos);
        QDir().mkpath(bundle + QStringLiteral("/Contents/Resources"));
        for (const QString& entry : QDir(engineDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
            if (entry == binary)
                QFile::copy(engineDir + QLatin1Char('/') + entry, macos + QLatin1Char('/') + entry);
            else
                QFile::link(engineDir + QLatin1Char('/') + entry, macos + QLatin1Char('/') + entry);
        }
        QFile icon(bundle + QStringLiteral("/Contents/Resources/firefox.icns"));
        if (icon.open(QIODevice::WriteOnly))
            icon.write(icns());
        const QSettings ini(engineDir + QStringLiteral("/application.ini"), QSettings::IniFormat);
        const QString version = ini.value(QStringLiteral("App/Version"), QStringLiteral("1.0")).toString();
        platform::writePropertyListFile(bundle + QStringLiteral("/Contents/Info.plist"),
                                        QVariantMap{{QStringLiteral("CFBundleExecutable"), binary},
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

// The family badge and a profile photo, as the program passes them.
QString badgePath()
{
    return QStringLiteral(CORVELLE_BINARY_DIR) + QStringLiteral("/resources/badge-firefox.png");
}

QString photoPath()
{
    const QString path = world().root.path() + QStringLiteral("/photo.png");
    if (!QFile::exists(path)) {
        QImage photo(512, 512, QImage::Format_ARGB32);
        photo.fill(QColor(30, 140, 90));
        photo.save(path);
    }
    return path;
}

std::optional<QString> build(const QColor& color)
{
    return QLRCloneBuilder::cloneForSourceApp(world().source, QStringLiteral("Firefox"), QStringLiteral("Work"),
                                              QStringLiteral("Boulot"), color, QStringLiteral("\U0001F98A"), photoPath(),
                                              badgePath(), QStringLiteral("-no-remote -P 'Work'"));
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

// Blocks of the clone that it does not share with its source (files with a
// single name, and folders), in bytes.
qint64 newDiskOf(const QString& root)
{
    qint64 bytes = 0;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        struct stat st {};
        if (::lstat(QFile::encodeName(it.next()).constData(), &st) == 0 && (S_ISDIR(st.st_mode) || st.st_nlink == 1))
            bytes += qint64(st.st_blocks) * 512;
    }
    return bytes;
}

void BM_ChromiumProfileAppNewDisk(benchmark::State& state)
{
    static const QString source =
        World::makeWrapper(world().root.path() + QStringLiteral("/Chromium"), QStringLiteral("Chromium"), kChromiumDir,
                           QStringLiteral("chromium"));
    if (source.isEmpty())
        return state.SkipWithError("no chromium");
    static int round = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        const auto clone = QLRCloneBuilder::cloneForSourceApp(
            source, QStringLiteral("Chromium"), QStringLiteral("Perso"), std::nullopt,
            QColor::fromHsv((round++ * 37) % 360, 200, 200), QString(), QString(), QString(),
            QStringLiteral("--user-data-dir='/tmp/perso'"));
        if (!clone)
            return state.SkipWithError("build failed");
        state.PauseTiming();
        bytes = newDiskOf(*clone);
        state.ResumeTiming();
    }
    state.counters["new_disk_MB"] = double(bytes) / (1024.0 * 1024.0);
}

// Builds the profile apps of 50 Brave profiles (25 coloured) once, then
// measures a whole second start: the model's start-up and its clone queue
// until idle.
void BM_SecondStart50Profiles(benchmark::State& state)
{
    static bool prepared = false;
    if (!prepared) {
        const QString brave = world().root.path() + QStringLiteral("/Applications/Brave Browser.app");
        QDir(brave).removeRecursively();
        QProcess::execute(QStringLiteral("/bin/cp"), {QStringLiteral("-a"), world().source, brave});
        qputenv("CORVELLE_APPLICATIONS_DIR", (world().root.path() + QStringLiteral("/Applications")).toUtf8());
        const AppFamily& family = *AppFamilies::byId(QStringLiteral("brave"));
        for (int i = 0; i < 50; ++i) {
            const QString name = QStringLiteral("Profile %1").arg(i);
            QDir().mkpath(family.userDataDir(name));
            if (i % 2 == 0)
                QLRProfileColors::setColor(QColor::fromHsv(i * 7, 200, 200), family.storageKey(name));
        }
        platform::UserDefaults::standard().setValue(QStringLiteral("lastFamily"), QStringLiteral("brave"));
        AppState first;
        first.cloneQueue().waitUntilIdle();
        prepared = true;
    }
    for (auto _ : state) {
        AppState second;
        second.cloneQueue().waitUntilIdle();
    }
}

BENCHMARK(BM_ReusePath)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RebuildFirefoxWrapper)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CpAOfTheSameTree)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IconSetAndIcns)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SecondStart50Profiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_ChromiumProfileAppNewDisk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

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

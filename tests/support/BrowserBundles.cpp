/*
 * Builds .app bundles around the browsers installed on the system, so that tests can launch real
 * ones. Each builder first checks that the browser is there, fills Contents/MacOS with links and a
 * real main binary, packs the PNG icons into an .icns file and writes Info.plist last. The result
 * gives the bundle, the path to launch and the version, or nothing when a checked step fails.
 * Separate helpers give the switches for test runs of Chromium and set up the environment in a
 * sandbox.
 */
#include "support/BrowserBundles.h"
#include "platform/PropertyList.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QtEndian>

#include <unistd.h>

namespace {

// An .icns made of PNG entries, one per size that has an entry type.
QByteArray icnsFromPngs(const QList<QPair<int, QString>>& pngs)
{
    // The four-letter entry type for each pixel size. A size that is not listed is skipped, as is
    // a file that cannot be opened.
    static const QHash<int, QByteArray> types = {
        {16, "icp4"}, {32, "icp5"}, {64, "icp6"}, {128, "ic07"}, {256, "ic08"}, {512, "ic09"}, {1024, "ic10"}};
    QByteArray body;
    for (const auto& [size, path] : pngs) {
        QFile file(path);
        if (!types.contains(size) || !file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray png = file.readAll();
        body += types.value(size);
        body += QByteArray(4, '\0');
        // Fills the four zero bytes just appended, which are the last four of the body. The
        // big-endian length counts the 8 bytes of type and length too: a PNG of 1000 bytes is
        // written as 1008.
        qToBigEndian(quint32(png.size() + 8), body.data() + body.size() - 4);
        body += png;
    }
    QByteArray icns("icns");
    icns += QByteArray(4, '\0');
    // The file length also includes its own 8-byte header: with that single entry of 1008 bytes it
    // is 1016.
    qToBigEndian(quint32(body.size() + 8), icns.data() + 4);
    return icns + body;
}

// Writes the file with mode 0755: everyone may read and run it, only the owner may change it.
bool makeExecutableFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // Comparing the count with the content size catches a short write as well as an error, which
    // returns -1.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(content) != content.size())
        return false;
    file.close();
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                           | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                           | QFileDevice::ExeOther);
}

// Contents/MacOS: links to every entry of `folder`, the main binary a real file.
bool fillMacOS(const QString& macos, const QString& folder, const QString& mainBinary, bool hardLinkAllowed)
{
    if (!QDir().mkpath(macos))
        return false;
    // Hidden and System bring in dot files and broken links, which a plain listing would leave
    // out.
    const QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        const QString source = folder + QLatin1Char('/') + entry;
        const QString target = macos + QLatin1Char('/') + entry;
        if (entry != mainBinary) {
            // A symbolic link. It fails if the target already exists, so filling the same bundle a
            // second time returns false.
            if (!QFile::link(source, target))
                return false;
            continue;
        }
        // A hard link is a real directory entry for the same data and costs no copying. It cannot
        // cross file systems, in which case the copy below takes over.
        if (hardLinkAllowed && ::link(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) == 0)
            continue;
        if (!QFile::copy(source, target))
            return false;
        QFile::setPermissions(target, QFile::permissions(source));
    }
    return true;
}

// Called after fillMacOS, which has already created Contents on the way to Contents/MacOS.
bool writeInfo(const QString& bundle, const QVariantMap& info)
{
    return platform::writePropertyListFile(bundle + QStringLiteral("/Contents/Info.plist"), info);
}

} // namespace

bool BrowserBundles::firefoxInstalled()
{
    return QFileInfo(QStringLiteral("%1/firefox-esr").arg(QLatin1String(kFirefoxFolder))).isExecutable();
}

bool BrowserBundles::chromiumInstalled()
{
    return QFileInfo(QStringLiteral("%1/chromium").arg(QLatin1String(kChromiumFolder))).isExecutable();
}

QString BrowserBundles::firefoxVersion()
{
    // Reads the key Version in the section [App]; a missing file or key gives an empty string.
    QSettings ini(QStringLiteral("%1/application.ini").arg(QLatin1String(kFirefoxFolder)), QSettings::IniFormat);
    return ini.value(QStringLiteral("App/Version")).toString();
}

QString BrowserBundles::chromiumVersion()
{
    // The browser is run once per process and the answer kept, even an empty one, so later calls
    // cost nothing.
    static const QString version = [] {
        QProcess process;
        process.start(QStringLiteral("%1/chromium").arg(QLatin1String(kChromiumFolder)), {QStringLiteral("--version")});
        // Also false when the program could not be started, so both that and a timeout of 30
        // seconds give an empty version.
        if (!process.waitForFinished(30000))
            return QString();
        // "Chromium 156.0.8078.149 built on Debian …"
        const QStringList words = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // The second word is the version. Trimming matters when it is also the last one, as the
        // line break is then still attached.
        return words.size() > 1 ? words.at(1).trimmed() : QString();
    }();
    return version;
}

// The name serves as both folder and CFBundleName: "Firefox" in /tmp/apps gives
// /tmp/apps/Firefox.app. Hard links are not allowed here, so the main binary is a copy.
std::optional<BrowserBundles::Bundle> BrowserBundles::makeFirefox(const QString& applicationsFolder, const QString& name)
{
    if (!firefoxInstalled())
        return std::nullopt;
    const QString bundle = applicationsFolder + QLatin1Char('/') + name + QStringLiteral(".app");
    const QString folder = QLatin1String(kFirefoxFolder);
    if (!fillMacOS(bundle + QStringLiteral("/Contents/MacOS"), folder, QStringLiteral("firefox-esr"), false))
        return std::nullopt;
    QDir().mkpath(bundle + QStringLiteral("/Contents/Resources"));
    QList<QPair<int, QString>> icons;
    for (int size : {16, 32, 64, 128})
        icons.append({size, QStringLiteral("%1/browser/chrome/icons/default/default%2.png").arg(folder).arg(size)});
    Sandbox::writeFile(bundle + QStringLiteral("/Contents/Resources/firefox.icns"), icnsFromPngs(icons));

    const QString version = firefoxVersion();
    QVariantMap info;
    info.insert(QStringLiteral("CFBundleExecutable"), QStringLiteral("firefox-esr"));
    info.insert(QStringLiteral("CFBundleIdentifier"), QStringLiteral("org.mozilla.firefox"));
    info.insert(QStringLiteral("CFBundleName"), name);
    info.insert(QStringLiteral("CFBundleIconFile"), QStringLiteral("firefox.icns"));
    info.insert(QStringLiteral("CFBundleShortVersionString"), version);
    info.insert(QStringLiteral("CFBundleVersion"), version);
    info.insert(QStringLiteral("CFBundlePackageType"), QStringLiteral("APPL"));
    if (!writeInfo(bundle, info))
        return std::nullopt;
    return Bundle{bundle, bundle + QStringLiteral("/Contents/MacOS/firefox-esr"), version};
}

// Without switches the bundle runs the binary itself. With them, a small shell script beside the
// binary becomes the bundle's executable and adds them at each launch.
std::optional<BrowserBundles::Bundle> BrowserBundles::makeChromium(const QString& applicationsFolder, const QString& name,
                                                                   const QStringList& switches)
{
    if (!chromiumInstalled())
        return std::nullopt;
    const QString bundle = applicationsFolder + QLatin1Char('/') + name + QStringLiteral(".app");
    const QString macos = bundle + QStringLiteral("/Contents/MacOS");
    const QString folder = QLatin1String(kChromiumFolder);
    if (!fillMacOS(macos, folder, QStringLiteral("chromium"), true))
        return std::nullopt;
    QDir().mkpath(bundle + QStringLiteral("/Contents/Resources"));
    QList<QPair<int, QString>> icons;
    // Sizes without a file are left out by icnsFromPngs. The marker %1 appears twice in the path
    // and both are replaced, as in 16x16.
    for (int size : {16, 32, 64, 128, 256})
        icons.append({size, QStringLiteral("/usr/share/icons/hicolor/%1x%1/apps/chromium.png").arg(size)});
    Sandbox::writeFile(bundle + QStringLiteral("/Contents/Resources/app.icns"), icnsFromPngs(icons));

    QString executable = QStringLiteral("chromium");
    if (!switches.isEmpty()) {
        executable = QStringLiteral("chromium-launcher");
        // The binary is looked up beside the script, so the bundle can be moved. With exec the
        // browser replaces the shell and keeps its process id.
        QByteArray script = "#!/bin/sh\nexec \"$(dirname \"$0\")/chromium\"";
        for (const QString& option : switches) {
            QString quotedSwitch = option;
            // Closes the quotes, adds an escaped quote and opens them again, so that it's is
            // written 'it'\''s' and the shell reads it as one word.
            quotedSwitch.replace(QLatin1String("'"), QLatin1String("'\\''"));
            script += " '" + quotedSwitch.toUtf8() + "'";
        }
        // The arguments of the launch follow the fixed switches, each passed on unsplit.
        script += " \"$@\"\n";
        if (!makeExecutableFile(macos + QLatin1Char('/') + executable, script))
            return std::nullopt;
    }

    const QString version = chromiumVersion();
    QVariantMap info;
    info.insert(QStringLiteral("CFBundleExecutable"), executable);
    info.insert(QStringLiteral("CFBundleIdentifier"), QStringLiteral("org.chromium.Chromium"));
    info.insert(QStringLiteral("CFBundleName"), name);
    info.insert(QStringLiteral("CFBundleIconFile"), QStringLiteral("app.icns"));
    info.insert(QStringLiteral("CFBundleShortVersionString"), version);
    info.insert(QStringLiteral("CFBundleVersion"), version);
    info.insert(QStringLiteral("CFBundlePackageType"), QStringLiteral("APPL"));
    if (!writeInfo(bundle, info))
        return std::nullopt;
    // The path to launch is the script when there are switches, the same file that
    // CFBundleExecutable names.
    return Bundle{bundle, macos + QLatin1Char('/') + executable, version};
}

QStringList BrowserBundles::chromiumTestSwitches()
{
    QStringList switches = {QStringLiteral("--headless"), QStringLiteral("--no-first-run"),
                            QStringLiteral("--disable-background-networking"),
                            QStringLiteral("--disable-component-update"), QStringLiteral("--disable-sync")};
    // Chromium refuses to start as root with its sandbox on, as happens in many containers.
    if (::geteuid() == 0)
        switches.prepend(QStringLiteral("--no-sandbox"));
    return switches;
}

// To be called before a browser is started, since a process takes its environment at launch.
void BrowserBundles::prepareEnvironment(Sandbox& sandbox, const QString& busAddress)
{
    const QString tmp = sandbox.root() + QStringLiteral("/tmp");
    QDir().mkpath(tmp);
    sandbox.setEnv("TMPDIR", tmp);
    sandbox.setEnv("MOZ_HEADLESS", QStringLiteral("1"));
    sandbox.setEnv("DBUS_SESSION_BUS_ADDRESS", busAddress);
    // Without these variables, programs that follow the XDG rules fall back to their default
    // folders under HOME.
    sandbox.unsetEnv("XDG_CONFIG_HOME");
    sandbox.unsetEnv("XDG_CACHE_HOME");
    sandbox.unsetEnv("XDG_DATA_HOME");
    QDir().mkpath(sandbox.firefoxProfiles());
}

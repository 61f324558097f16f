/*
 * Turns an installed firefox-esr into an application bundle that the clone code can take as its
 * source. The program folder's entries are placed under MacOS, an icon container is assembled in
 * memory from the system's PNG files, and the version in application.ini goes into Info.plist. The
 * check for the main binary comes before any folder is created, so a machine without Firefox gets
 * an empty path and no leftovers.
 */
#include "clones/FirefoxWrapper.h"
#include "platform/PropertyList.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSettings>

namespace {

const QString kFirefoxDir = QStringLiteral("/usr/lib/firefox-esr");

// Shifting out the high byte first makes the result independent of the host's byte order: 264
// becomes 00 00 01 08.
void appendBigEndian(QByteArray& out, quint32 value)
{
    out.append(char(value >> 24)).append(char(value >> 16)).append(char(value >> 8)).append(char(value));
}

QByteArray systemIcon()
{
    QByteArray body;
    const struct {
        int side;
        const char* type;
    } entries[] = {{16, "icp4"}, {32, "icp5"}, {64, "icp6"}, {128, "ic07"}, {256, "ic08"}, {512, "ic09"}};
    for (const auto& entry : entries) {
        QFile png(QStringLiteral("/usr/share/icons/hicolor/%1x%1/apps/firefox-esr.png").arg(entry.side));
        // A size that is not installed is left out. With none at all, the result is just the
        // 8-byte file header.
        if (!png.open(QIODevice::ReadOnly))
            continue;
        const QByteArray data = png.readAll();
        body.append(entry.type, 4);
        // The length includes the entry's own header, four bytes of type and four of length, so a
        // 1000-byte PNG is recorded as 1008.
        appendBigEndian(body, quint32(data.size() + 8));
        body.append(data);
    }
    QByteArray icns("icns");
    appendBigEndian(icns, quint32(body.size() + 8));
    return icns + body;
}

} // namespace

QString makeFirefoxWrapper(const QString& folder)
{
    if (!QFile::exists(kFirefoxDir + QStringLiteral("/firefox-esr")))
        return QString();
    const QString bundle = folder + QStringLiteral("/Firefox.app");
    const QString macos = bundle + QStringLiteral("/Contents/MacOS");
    QDir().mkpath(macos);
    QDir().mkpath(bundle + QStringLiteral("/Contents/Resources"));
    // System is needed for links whose target is missing, which QDir otherwise leaves out of the
    // list.
    for (const QString& entry : QDir(kFirefoxDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        if (entry == QLatin1String("firefox-esr"))
            QFile::copy(kFirefoxDir + QLatin1Char('/') + entry, macos + QLatin1Char('/') + entry);
        else
            QFile::link(kFirefoxDir + QLatin1Char('/') + entry, macos + QLatin1Char('/') + entry);
    }
    QFile icon(bundle + QStringLiteral("/Contents/Resources/firefox.icns"));
    if (icon.open(QIODevice::WriteOnly))
        icon.write(systemIcon());

    const QSettings ini(kFirefoxDir + QStringLiteral("/application.ini"), QSettings::IniFormat);
    const QString version = ini.value(QStringLiteral("App/Version"), QStringLiteral("0")).toString();
    const QVariantMap info{
        {QStringLiteral("CFBundleExecutable"), QStringLiteral("firefox-esr")},
        {QStringLiteral("CFBundleIdentifier"), QStringLiteral("org.mozilla.firefox")},
        {QStringLiteral("CFBundleName"), QStringLiteral("Firefox")},
        {QStringLiteral("CFBundleIconFile"), QStringLiteral("firefox.icns")},
        {QStringLiteral("CFBundleShortVersionString"), version},
        {QStringLiteral("CFBundleVersion"), version},
    };
    platform::writePropertyListFile(bundle + QStringLiteral("/Contents/Info.plist"), info);
    return bundle;
}

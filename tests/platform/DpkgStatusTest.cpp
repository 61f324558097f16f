// The installed version of a package, read from dpkg's status database.
#include "platform/DpkgStatus.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

// Runs the reader on a status text held in memory. The text is taken by value because QBuffer
// works on a modifiable array it does not own, and that array must live as long as the buffer.
QString versionIn(QByteArray status, const QStringList& packages = {QStringLiteral("firefox-esr")})
{
    QBuffer buffer(&status);
    buffer.open(QIODevice::ReadOnly);
    return platform::installedPackageVersion(buffer, packages);
}

} // namespace

TEST(DpkgStatus, VersionOfTheInstalledPackageOnly)
{
    // Each row is a whole status database. "deinstall ok config-files" gives no version, and
    // firefox-esr-l10n does not match firefox-esr although it begins the same way. A line that
    // starts with a space or tab continues the field above it, so " Version: 999" belongs to the
    // description. The garbage starts with a zero byte, which is why its length is passed
    // explicitly.
    const struct {
        const char* what;
        QByteArray status;
        QString expected;
    } cases[] = {
        {"plain", "Package: firefox-esr\nStatus: install ok installed\nVersion: 153.9.0esr-1\n", QStringLiteral("153.9.0esr-1")},
        {"among others, last without a blank line",
         "Package: chromium\nStatus: install ok installed\nVersion: 156.0-1\n\n"
         "Package: firefox-esr\nStatus: install ok installed\nVersion: 2.0\n",
         QStringLiteral("2.0")},
        {"removed, config files kept", "Package: firefox-esr\nStatus: deinstall ok config-files\nVersion: 1.0\n", QString()},
        {"half-installed", "Package: firefox-esr\nStatus: install reinstreq half-installed\nVersion: 1.0\n", QString()},
        {"continuation lines of another field name no version, package or status",
         "Package: firefox-esr\nStatus: install ok installed\nVersion: 153.9.0esr-1\n"
         "Description: a browser\n Version: 999\n\tVersion: 998\n Package: chromium\n Status: x y not-installed\n",
         QStringLiteral("153.9.0esr-1")},
        {"continuation before the version", "Package: firefox-esr\nConffiles:\n Version: 7 abc\nStatus: install ok installed\nVersion: 3\n",
         QStringLiteral("3")},
        {"field names in any case, CRLF lines", "package: firefox-esr\r\nSTATUS: install ok installed\r\nversion: 4\r\n",
         QStringLiteral("4")},
        {"another package's stanza", "Package: firefox-esr-l10n\nStatus: install ok installed\nVersion: 5\n", QString()},
        {"garbage", QByteArray("\0\xff:\n:\n\n \n", 10), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(versionIn(c.status), c.expected) << c.what;
    // The package is installed and has a version, so the empty result comes from the empty list
    // alone.
    EXPECT_EQ(versionIn("Package: firefox-esr\nStatus: install ok installed\nVersion: 1\n", {}), QString())
        << "no package asked";
}

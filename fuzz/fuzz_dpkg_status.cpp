// dpkg's status database: the installed version of a package.
#include "FuzzTarget.h"
#include "platform/DpkgStatus.h"

#include <QBuffer>

// Hands the bytes to platform::installedPackageVersion through a read-only buffer, asking for two
// package names, and aborts if the version returned holds a newline.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray input = fuzzInput(data, size);
    QBuffer buffer(&input);
    buffer.open(QIODevice::ReadOnly);
    const QString version = platform::installedPackageVersion(buffer, {QStringLiteral("firefox-esr"), QStringLiteral("chromium")});
    FUZZ_EXPECT(!version.contains(QLatin1Char('\n')));
    return 0;
}

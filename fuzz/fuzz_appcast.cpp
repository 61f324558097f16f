// Update feeds: read, the newest release found; two versions compared both
// ways give opposite answers.
#include "FuzzTarget.h"
#include "app/updates/Appcast.h"
#include "app/updates/VersionNumber.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzzInput(data, size);
    if (const auto items = Appcast::parse(input)) {
        const auto newest = Appcast::newest(*items);
        FUZZ_EXPECT(newest.has_value() == !items->isEmpty());
        for (const AppcastItem& item : *items) {
            FUZZ_EXPECT(Appcast::isAllowedAddress(item.downloadUrl));
            FUZZ_EXPECT(VersionNumber::compare(newest->version, item.version).value_or(-1) >= 0);
        }
    }
    // The input as two versions, split at the first newline.
    const qsizetype split = input.indexOf('\n');
    const QString a = QString::fromUtf8(split < 0 ? input : input.left(split));
    const QString b = QString::fromUtf8(split < 0 ? QByteArray() : input.mid(split + 1));
    const auto ab = VersionNumber::compare(a, b);
    const auto ba = VersionNumber::compare(b, a);
    FUZZ_EXPECT(ab.has_value() == ba.has_value());
    if (ab)
        FUZZ_EXPECT(*ab == -*ba);
    return 0;
}

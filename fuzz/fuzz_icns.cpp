// ICNS files: the entry of a size, and the largest and smallest image.
#include "FuzzTarget.h"
#include "platform/IcnsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzzInput(data, size);
    for (const int side : {16, 32, 128, 512, 1024})
        platform::pngFromIcns(input, side);
    for (const auto pick : {platform::IcnsPick::largest, platform::IcnsPick::smallest})
        if (const auto image = platform::imageFromIcns(input, pick))
            FUZZ_EXPECT(!image->isNull());
    return 0;
}

// Binary property lists: the bounded scan that guards the library, then the
// reading itself (always given the binary header, so the input goes there).
#include "FuzzTarget.h"
#include "platform/BinaryPlistScan.h"
#include "platform/PropertyList.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray input = fuzzInput(data, size);
    if (!input.startsWith("bplist00"))
        input.prepend("bplist00");
    const std::string_view view(input.constData(), size_t(input.size()));
    platform::binaryPlistHasStringWithNul(view);
    if (const auto shape = platform::binaryPlistShape(view, 64, 100000)) {
        FUZZ_EXPECT(shape->depth >= 0);
    }
    const auto tree = platform::parsePropertyList(input);
    if (tree) {
        const QByteArray written = platform::serializePropertyList(*tree, platform::PlistFormat::Xml);
        FUZZ_EXPECT(platform::parsePropertyList(written).has_value());
    }
    return 0;
}

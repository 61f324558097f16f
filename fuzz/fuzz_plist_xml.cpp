// XML property lists: read strictly; whatever reads is written again in both
// forms and reads back.
#include "FuzzTarget.h"
#include "platform/PropertyList.h"
#include "platform/PropertyListXml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzzInput(data, size);
    QString error;
    const auto tree = platform::parseXmlPropertyList(input, &error);
    platform::parsePropertyList(input);
    if (!tree)
        return 0;
    for (const auto format : {platform::PlistFormat::Xml, platform::PlistFormat::Binary}) {
        const QByteArray written = platform::serializePropertyList(*tree, format);
        FUZZ_EXPECT(platform::parsePropertyList(written).has_value());
    }
    return 0;
}

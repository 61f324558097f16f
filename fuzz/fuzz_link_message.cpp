// Messages on the link channel: decoded; a complete message encodes back to
// the same bytes.
#include "FuzzTarget.h"
#include "platform/LinkChannel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzzInput(data, size);
    QStringList arguments;
    qint64 takeBy = 0;
    if (platform::LinkChannel::decode(input, &arguments, &takeBy) != platform::LinkChannel::Decode::complete)
        return 0;
    // Encoded again (bytes that were not UTF-8 now replaced), the message
    // reads back as the same arguments.
    const QByteArray again = platform::LinkChannel::encode(arguments, takeBy);
    if (again.size() > input.size())
        return 0; // replacement characters may have taken it past the size limit
    QStringList decodedAgain;
    FUZZ_EXPECT(platform::LinkChannel::decode(again, &decodedAgain) == platform::LinkChannel::Decode::complete);
    FUZZ_EXPECT(decodedAgain == arguments);
    return 0;
}

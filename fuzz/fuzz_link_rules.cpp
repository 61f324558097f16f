// Link rules and link clean-up: the first line is a link, the rest the
// settings' "linkRules" as a property list. Rules read from the settings
// write back to what they were read from; every link parses back to its own
// bytes; dropping tracking parameters twice changes nothing more.
#include "FuzzTarget.h"
#include "links/LinkAddress.h"
#include "links/LinkCleanup.h"
#include "links/LinkRules.h"
#include "platform/PropertyList.h"

#include <QVariantList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = fuzzInput(data, size);
    const qsizetype newline = input.indexOf('\n');
    const QString link = QString::fromUtf8(newline < 0 ? input : input.left(newline));
    const QByteArray settings = newline < 0 ? QByteArray() : input.mid(newline + 1);

    const auto address = links::LinkAddress::parse(link);
    if (address)
        FUZZ_EXPECT(address->toString() == link);
    const QString stripped = links::stripTrackingParameters(link);
    FUZZ_EXPECT(links::stripTrackingParameters(stripped) == stripped);
    links::unwrapLink(link);
    links::cleanLink(link, {true, true});

    const auto tree = platform::parsePropertyList(settings);
    if (!tree || tree->typeId() != QMetaType::QVariantList)
        return 0;
    for (const QVariant& stored : tree->toList()) {
        QString problem;
        const auto rule = links::LinkRule::fromVariant(stored, &problem);
        if (!rule)
            continue;
        const auto again = links::LinkRule::fromVariant(rule->toVariant(), &problem);
        FUZZ_EXPECT(again && *again == *rule);
    }
    const links::SourceApplication source{{QStringLiteral("thunderbird"), link}};
    const links::RuleBook book = links::RuleBook::compile(tree->toList());
    for (const links::CompiledRule& rule : book.rules())
        rule.matches(address ? &*address : nullptr, &source);
    return 0;
}

/*
 * Turns an RSS 2.0 update feed into a list of items and picks the newest. parse() walks the
 * channel with a streaming reader, readItem() collects each item's fields, and usable() decides
 * whether it enters the list. Values may come from the enclosure's attributes or from elements of
 * their own, so the choice between them waits until the whole item is read. The reader only goes
 * forward: each helper must consume the element it was given, up to its end tag.
 */
#include "app/updates/Appcast.h"
#include "app/updates/UpdateAddress.h"
#include "app/updates/VersionNumber.h"

#include <QXmlStreamReader>

namespace {

// An item while it is being read. Values given as elements are kept apart from those of the
// enclosure, so the order in the feed does not matter.
struct ItemFields {
    AppcastItem item;
    QString elementVersion;
    QString elementShortVersion;
    QUrl plainLink;
    bool hasEnclosure = false;
    bool lengthValid = false;
};

bool isSparkle(const QXmlStreamReader& xml)
{
    return xml.namespaceUri() == QLatin1String(Appcast::kNamespace);
}

// Gives an empty URL for malformed text or a scheme other than http and https, which lets
// readItem() fall back to another link.
QUrl webAddress(const QString& text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        return {};
    return url;
}

void readEnclosure(QXmlStreamReader& xml, ItemFields& fields)
{
    const QXmlStreamAttributes attributes = xml.attributes();
    fields.hasEnclosure = true;
    fields.item.downloadUrl = QUrl(attributes.value(QLatin1String("url")).toString().trimmed(), QUrl::StrictMode);
    bool ok = false;
    // A missing length, "0", "-5" or "12k" clears lengthValid, and usable() then refuses the item.
    const qint64 length = attributes.value(QLatin1String("length")).toString().trimmed().toLongLong(&ok);
    fields.lengthValid = ok && length > 0;
    fields.item.length = fields.lengthValid ? length : 0;
    const QString ns = QLatin1String(Appcast::kNamespace);
    fields.item.version = attributes.value(ns, QLatin1String("version")).toString().trimmed();
    fields.item.shortVersion = attributes.value(ns, QLatin1String("shortVersionString")).toString().trimmed();
    fields.item.edSignature = attributes.value(ns, QLatin1String("edSignature")).toString().trimmed().toLatin1();
    // Moves the reader past the enclosure, so the attributes have to be read before this.
    xml.skipCurrentElement();
}

// The first enclosure counts and later ones are skipped; for a repeated title or link the last one
// stands.
ItemFields readItem(QXmlStreamReader& xml)
{
    ItemFields fields;
    while (xml.readNextStartElement()) {
        const QStringView name = xml.name();
        if (name == QLatin1String("enclosure") && xml.namespaceUri().isEmpty() && !fields.hasEnclosure)
            readEnclosure(xml, fields);
        else if (name == QLatin1String("title") && xml.namespaceUri().isEmpty())
            fields.item.title = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
        else if (name == QLatin1String("link") && xml.namespaceUri().isEmpty())
            fields.plainLink = webAddress(xml.readElementText(QXmlStreamReader::SkipChildElements));
        else if (isSparkle(xml) && name == QLatin1String("version"))
            fields.elementVersion = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
        else if (isSparkle(xml) && name == QLatin1String("shortVersionString"))
            fields.elementShortVersion = xml.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
        else if (isSparkle(xml) && name == QLatin1String("releaseNotesLink"))
            fields.item.releaseNotes = webAddress(xml.readElementText(QXmlStreamReader::SkipChildElements));
        else
            xml.skipCurrentElement();
    }
    // The enclosure's attribute goes before the element: with "2.1" on the enclosure and "2.0" as
    // an element, the version is "2.1".
    if (fields.item.version.isEmpty())
        fields.item.version = fields.elementVersion;
    if (fields.item.shortVersion.isEmpty())
        fields.item.shortVersion = fields.elementShortVersion;
    // The plain link serves only when releaseNotesLink was absent or refused by webAddress().
    if (fields.item.releaseNotes.isEmpty())
        fields.item.releaseNotes = fields.plainLink;
    return fields;
}

bool usable(const ItemFields& fields)
{
    return fields.hasEnclosure && fields.lengthValid && Appcast::isAllowedAddress(fields.item.downloadUrl)
        && VersionNumber::parse(fields.item.version).has_value();
}

} // namespace

namespace Appcast {

bool isAllowedAddress(const QUrl& url)
{
    return UpdateAddress::isAllowed(url);
}

// No value means the feed could not be used, and `reason`, when given, says why. An empty list is
// a success: the channel has no items. Unusable items are dropped without a word as long as one
// usable item remains.
std::optional<QList<AppcastItem>> parse(const QByteArray& data, QString* reason)
{
    const auto fail = [reason](const QString& why) -> std::optional<QList<AppcastItem>> {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    QXmlStreamReader xml(data);
    // False both for malformed XML and for a document without a root element; hasError() tells
    // them apart.
    if (!xml.readNextStartElement())
        return fail(xml.hasError() ? xml.errorString() : QStringLiteral("empty document"));
    if (xml.name() != QLatin1String("rss") || !xml.namespaceUri().isEmpty()
        || xml.attributes().value(QLatin1String("version")) != QLatin1String("2.0"))
        return fail(QStringLiteral("not an RSS 2.0 document"));

    QList<AppcastItem> items;
    int itemCount = 0;
    bool sawChannel = false;
    while (xml.readNextStartElement()) {
        // Only the first channel is read; anything else under the root is skipped whole.
        if (xml.name() != QLatin1String("channel") || sawChannel) {
            xml.skipCurrentElement();
            continue;
        }
        sawChannel = true;
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("item") && xml.namespaceUri().isEmpty()) {
                // Counted before the check, to tell a channel without items from one whose items
                // were all refused.
                ++itemCount;
                const ItemFields fields = readItem(xml);
                if (usable(fields))
                    items.append(fields.item);
            } else {
                xml.skipCurrentElement();
            }
        }
    }
    // Read to the end so that an error after the last item still counts.
    while (!xml.atEnd())
        xml.readNext();
    // An XML error discards the items already read, so a truncated feed never passes for a shorter
    // one. It is tested first because it may also be why no channel was seen.
    if (xml.hasError())
        return fail(xml.errorString());
    if (!sawChannel)
        return fail(QStringLiteral("no channel"));
    if (itemCount > 0 && items.isEmpty())
        return fail(QStringLiteral("no usable item"));
    return items;
}

// Gives nothing for an empty list or when no version can be parsed. Among equal versions the first
// in the list stays, since only a strictly greater one replaces it.
std::optional<AppcastItem> newest(const QList<AppcastItem>& items)
{
    // One pass, each version read once.
    const AppcastItem* best = nullptr;
    QList<quint64> bestNumbers;
    for (const AppcastItem& item : items) {
        const auto numbers = VersionNumber::parse(item.version);
        if (!numbers)
            continue;
        if (!best || VersionNumber::compare(*numbers, bestNumbers) > 0) {
            best = &item;
            bestNumbers = *numbers;
        }
    }
    // Returns a copy, as `best` points into the caller's list.
    return best ? std::optional(*best) : std::nullopt;
}

} // namespace Appcast

/*
 * Reads an XML property list strictly into a QVariant tree. Carriage returns are first protected,
 * then Reader walks the elements: opening a container pushes it on a stack, a leaf is converted by
 * the function for its element name, and each finished value goes through deliver to the innermost
 * open container or becomes the root. Structural faults and exceeded limits stop the reading with
 * the first problem found. A leaf inside a container whose text does not convert is left out
 * instead, and the rest of the list survives.
 */
#include "platform/PropertyListXml.h"
#include "platform/PropertyListLimits.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <limits>
#include <vector>

namespace platform {

namespace {

// Seconds between the Unix epoch and 2001-01-01, the property-list epoch.
constexpr qint64 kPlistEpochOffset = 978307200;

// Accepts an optional sign, then decimal digits or 0x and hexadecimal ones: "-0x10" is split into
// the sign, base 16 and "10", and gives -16. Returns nothing for any other text.
std::optional<QVariant> integerValue(const QString& raw)
{
    QString text = raw.trimmed();
    bool negative = false;
    if (text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+'))) {
        negative = text.startsWith(QLatin1Char('-'));
        text.remove(0, 1);
    }
    int base = 10;
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        text.remove(0, 2);
    }
    // Reached with nothing left for an empty element, a lone sign or a lone "0x".
    if (text.isEmpty())
        return std::nullopt;
    // The sign and prefix are gone by now, so a second one is refused here, as are digits of other
    // scripts, which isDigit alone would accept.
    for (QChar c : text) {
        const bool digit = c.isDigit() && c.unicode() < 0x80;
        const bool hexLetter = base == 16 && QStringLiteral("abcdefABCDEF").contains(c);
        if (!digit && !hexLetter)
            return std::nullopt;
    }
    bool ok = false;
    const qulonglong magnitude = text.toULongLong(&ok, base); // fails beyond 64 bits
    if (!ok)
        return std::nullopt;
    if (negative) {
        // The negative side reaches one further than the positive: 2^63 is allowed here and gives
        // the smallest qint64. Subtracting from zero in unsigned arithmetic avoids the overflow
        // that negating a signed value would cause.
        if (magnitude > qulonglong(std::numeric_limits<qint64>::max()) + 1)
            return std::nullopt;
        return QVariant(qint64(0 - magnitude));
    }
    // Values from 2^63 up to 2^64 - 1 do not fit qint64 and stay unsigned, so the caller may
    // receive either integer type.
    if (magnitude > qulonglong(std::numeric_limits<qint64>::max()))
        return QVariant(magnitude);
    return QVariant(qint64(magnitude));
}

std::optional<QVariant> realValue(const QString& raw)
{
    const QString text = raw.trimmed();
    // The named values are matched in any case before the numeric conversion, which refuses an
    // empty text.
    const QString lower = text.toLower();
    if (lower == QLatin1String("nan"))
        return QVariant(std::numeric_limits<double>::quiet_NaN());
    if (lower == QLatin1String("inf") || lower == QLatin1String("+inf") || lower == QLatin1String("infinity")
        || lower == QLatin1String("+infinity"))
        return QVariant(std::numeric_limits<double>::infinity());
    if (lower == QLatin1String("-inf") || lower == QLatin1String("-infinity"))
        return QVariant(-std::numeric_limits<double>::infinity());
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return QVariant(value);
}

std::optional<QVariant> dateValue(const QString& raw)
{
    // Demands the full form in UTC, with the final Z; only the fraction of a second is optional.
    static const QRegularExpression shape(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d(\\.\\d+)?Z$"));
    const QString text = raw.trimmed();
    if (!shape.match(text).hasMatch())
        return std::nullopt;
    const QDateTime date = QDateTime::fromString(text, Qt::ISODateWithMs);
    // The pattern checks the shape and not the calendar: "2023-02-30T00:00:00Z" passes it and is
    // refused here.
    if (!date.isValid())
        return std::nullopt;
    // The library keeps dates as 32-bit seconds from 2001: a date outside that
    // span could only be written back as another date.
    const qint64 seconds = date.toSecsSinceEpoch() - kPlistEpochOffset;
    // The span runs about 68 years to each side of 2001, from late 1932 to early 2069.
    if (seconds < std::numeric_limits<qint32>::min() || seconds > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return QVariant(date.toUTC());
}

std::optional<QVariant> dataValue(const QString& raw)
{
    QByteArray compact;
    compact.reserve(raw.size());
    for (QChar c : raw) {
        // Encoded data is usually wrapped and indented, and the decoder below stops at any foreign
        // character, so white space must go first. The carriage returns that keepCarriageReturns
        // preserved arrive here too.
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            continue;
        // Narrowing to char would drop the high byte and turn U+0141 into a valid "A".
        if (c.unicode() >= 0x80)
            return std::nullopt;
        compact.append(char(c.unicode()));
    }
    const auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    if (decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok)
        return std::nullopt;
    return QVariant(decoded.decoded);
}

// An open <dict> or <array> while the document is read.
struct Container {
    // Decides which of the two collections below is filled; the other stays empty.
    bool isDict = false;
    QVariantList list;
    QVariantMap map;
    // The key read last and still waiting for its value: set by startElement, cleared by deliver.
    // One still set when the dictionary closes is an error.
    std::optional<QString> pendingKey;
};

// Holds the state of a single document, so an instance serves for one read.
class Reader {
public:
    explicit Reader(const QByteArray& data)
        : m_xml(data)
    {
    }

    std::optional<QVariant> read(QString* error)
    {
        if (!readDocument() && m_problem.isEmpty())
            m_problem = QStringLiteral("malformed property list");
        // A missing root without a problem means that the plist element held no value, as in
        // "<plist/>".
        if (!m_problem.isEmpty() || !m_root) {
            if (error)
                *error = m_problem.isEmpty() ? QStringLiteral("empty property list") : m_problem;
            return std::nullopt;
        }
        return m_root;
    }

private:
    // Keeps the first problem, which is the closest to the cause, and returns false so that
    // callers can return its result directly.
    bool fail(const QString& problem)
    {
        if (m_problem.isEmpty())
            m_problem = problem;
        return false;
    }

    // Counts containers and keys as well as leaves: a dictionary with one string counts as three.
    bool countValue()
    {
        if (++m_values > kPropertyListMaxValues)
            return fail(QStringLiteral("property list too large"));
        return true;
    }

    bool readDocument()
    {
        bool inPlist = false;
        bool plistClosed = false;
        // Leaves and keys are consumed whole by startElement, closing tag included. The end
        // elements seen in this loop therefore belong to an open container or to the plist element
        // itself, and text between elements is passed over.
        while (!m_xml.atEnd()) {
            m_xml.readNext();
            if (m_xml.hasError())
                return fail(m_xml.errorString());
            if (m_xml.isStartElement()) {
                if (plistClosed)
                    return fail(QStringLiteral("content after the property list"));
                if (!inPlist) {
                    if (m_xml.name() != QLatin1String("plist"))
                        return fail(QStringLiteral("not a property list"));
                    inPlist = true;
                    continue;
                }
                if (!startElement())
                    return false;
            } else if (m_xml.isEndElement()) {
                if (!m_open.empty()) {
                    if (!endContainer())
                        return false;
                } else if (inPlist && m_xml.name() == QLatin1String("plist")) {
                    plistClosed = true;
                }
            }
        }
        if (m_xml.hasError())
            return fail(m_xml.errorString());
        if (!inPlist)
            return fail(QStringLiteral("not a property list"));
        return true;
    }

    bool startElement()
    {
        const QStringView name = m_xml.name();
        if (name == QLatin1String("dict") || name == QLatin1String("array")) {
            // Tested before the push: with 256 containers open, the next one is refused.
            if (int(m_open.size()) >= kPropertyListMaxDepth)
                return fail(QStringLiteral("property list nested too deeply"));
            if (!countValue())
                return false;
            // Checked at the opening tag, since deliver sees a container only when it closes,
            // after all its content has been read.
            if (!m_open.empty() && m_open.back().isDict && !m_open.back().pendingKey)
                return fail(QStringLiteral("a dictionary value without a key"));
            Container container;
            container.isDict = name == QLatin1String("dict");
            m_open.push_back(std::move(container));
            return true;
        }
        if (name == QLatin1String("key")) {
            // A key is valid only directly inside a dictionary that has none waiting, so two keys
            // in a row are refused.
            if (m_open.empty() || !m_open.back().isDict || m_open.back().pendingKey)
                return fail(QStringLiteral("a key out of place"));
            if (!countValue())
                return false;
            // Raises a reader error on a child element, so a key cannot hold markup; the same goes
            // for the leaves below.
            const QString key = m_xml.readElementText();
            if (m_xml.hasError())
                return fail(m_xml.errorString());
            m_open.back().pendingKey = key;
            return true;
        }
        std::optional<QVariant> (*convert)(const QString&) = nullptr;
        bool isBool = false;
        bool boolValue = false;
        if (name == QLatin1String("string"))
            convert = [](const QString& text) { return std::optional<QVariant>(text); };
        else if (name == QLatin1String("integer"))
            convert = integerValue;
        else if (name == QLatin1String("real"))
            convert = realValue;
        else if (name == QLatin1String("date"))
            convert = dateValue;
        else if (name == QLatin1String("data"))
            convert = dataValue;
        else if (name == QLatin1String("true") || name == QLatin1String("false")) {
            isBool = true;
            boolValue = name == QLatin1String("true");
        } else {
            return fail(QStringLiteral("unknown element <%1>").arg(name.toString()));
        }
        if (!countValue())
            return false;
        // Read for true and false as well, to move past their closing tag; their text is then
        // ignored.
        const QString text = m_xml.readElementText();
        if (m_xml.hasError())
            return fail(m_xml.errorString());
        return deliver(isBool ? std::optional<QVariant>(boolValue) : convert(text));
    }

    bool endContainer()
    {
        // Taken off the stack before delivery, so that deliver finds the enclosing container on
        // top and not the finished one.
        Container done = std::move(m_open.back());
        m_open.pop_back();
        if (done.pendingKey)
            return fail(QStringLiteral("a key without a value"));
        return deliver(done.isDict ? QVariant(std::move(done.map)) : QVariant(std::move(done.list)));
    }

    // Places a finished value in its container. A value that did not parse
    // (nothing) leaves its key out.
    bool deliver(std::optional<QVariant> value)
    {
        if (m_open.empty()) {
            if (m_root || m_sawRootElement)
                return fail(QStringLiteral("more than one value at the top of the property list"));
            m_sawRootElement = true;
            // At the top there is no container to leave the value out of, so a failed conversion
            // refuses the whole list.
            if (!value)
                return fail(QStringLiteral("the top value of the property list does not parse"));
            m_root = std::move(value);
            return true;
        }
        Container& parent = m_open.back();
        if (parent.isDict) {
            if (!parent.pendingKey)
                return fail(QStringLiteral("a dictionary value without a key"));
            // A repeated key keeps the last value that parsed. The waiting key is cleared even
            // when nothing is stored, or the next key would be taken for one out of place.
            if (value)
                parent.map.insert(*parent.pendingKey, std::move(*value));
            parent.pendingKey.reset();
        } else if (value) {
            // A failed item takes no place in the array: integers "1", "x", "3" give a list of
            // two, and the later items move up.
            parent.list.append(std::move(*value));
        }
        return true;
    }

    QXmlStreamReader m_xml;
    std::vector<Container> m_open;
    std::optional<QVariant> m_root;
    bool m_sawRootElement = false;
    quint64 m_values = 0;
    QString m_problem;
};

} // namespace

namespace {

// The writer puts a carriage return into a value as it is, and an XML reader
// turns every carriage return into a line feed: a name holding one would come
// back changed, and a profile app built for it would never be reused. Within
// the list and outside its markup, a carriage return becomes a character
// reference, which the reader keeps as it stands.
QByteArray keepCarriageReturns(const QByteArray& data)
{
    if (!data.contains('\r'))
        return data;
    // Only within the property list: the prolog and what follows it take no
    // references.
    const qsizetype root = data.indexOf("<plist");
    const qsizetype rootEnd = data.lastIndexOf("</plist>");
    // Also covers a missing closing tag, where rootEnd is -1. The data then goes on unchanged for
    // the reader to judge.
    if (root < 0 || rootEnd < root)
        return data;
    QByteArray kept = data.left(root);
    kept.reserve(data.size() + 64);
    bool inMarkup = false;
    for (const char c : QByteArrayView(data).sliced(root, rootEnd - root)) {
        if (c == '<')
            inMarkup = true;
        else if (c == '>')
            inMarkup = false;
        // Inside a string, "a", a carriage return and "b" become "a&#13;b". Inside a tag the
        // character is plain white space between attributes, where a reference would be malformed.
        if (c == '\r' && !inMarkup)
            kept.append("&#13;");
        else
            kept.append(c);
    }
    kept.append(QByteArrayView(data).sliced(rootEnd));
    return kept;
}

} // namespace

std::optional<QVariant> parseXmlPropertyList(const QByteArray& data, QString* error)
{
    return Reader(keepCarriageReturns(data)).read(error);
}

} // namespace platform

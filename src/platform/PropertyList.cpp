/*
 * Converts between property-list bytes and QVariant trees. Reading sends anything that is not
 * binary to the XML reader; binary data is first judged for NUL characters, cycles, depth and
 * expanded size, and only then given to libplist, whose tree toVariant copies. Writing goes the
 * other way: fromVariant builds a libplist tree, which is serialized in memory before the file is
 * replaced. The trees and buffers that libplist allocates are released here, after their content
 * has been copied into Qt types.
 */
#include "platform/PropertyList.h"
#include "platform/AtomicFile.h"
#include "platform/BinaryPlistScan.h"
#include "platform/ControlCharacters.h"
#include "platform/PropertyListLimits.h"
#include "platform/PropertyListXml.h"

#include <QDateTime>
#include <QFile>
#include <plist/plist.h>

#include <limits>
#include <memory>

namespace platform {

namespace {

// Seconds between the Unix epoch and 2001-01-01, the property-list epoch.
constexpr qint64 kPlistEpochOffset = 978307200;

// Frees the whole tree below the node, so only a root may be held this way. A child belongs to its
// parent.
struct PlistDeleter {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistHolder = std::unique_ptr<void, PlistDeleter>;

// Takes over a string allocated by libplist: copies it, then frees it. The caller must not use the
// pointer afterwards. Null gives a null QString.
QString takeString(char* raw)
{
    if (!raw)
        return QString();
    QString text = QString::fromUtf8(raw);
    free(raw);
    return text;
}

// Copies the node and everything below it, recursing once per level. The node stays owned by its
// tree, while the strings and data the getters hand out are separate allocations and are freed
// here.
QVariant toVariant(plist_t node)
{
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return bool(value);
    }
    case PLIST_UINT: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        return qint64(value); // two's complement: negative integers round-trip
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return value;
    }
    case PLIST_STRING: {
        char* raw = nullptr;
        plist_get_string_val(node, &raw);
        return takeString(raw);
    }
    case PLIST_DATA: {
        char* raw = nullptr;
        uint64_t length = 0;
        plist_get_data_val(node, &raw, &length);
        QByteArray data(raw, qsizetype(length));
        free(raw);
        return data;
    }
    case PLIST_DATE: {
        int32_t sec = 0, usec = 0;
        plist_get_date_val(node, &sec, &usec);
        // Seconds count from 2001, so the offset is added before scaling: sec 1 and usec 500000
        // give 978307201 * 1000 + 500 = 978307201500 ms.
        return QDateTime::fromMSecsSinceEpoch((qint64(sec) + kPlistEpochOffset) * 1000 + usec / 1000, Qt::UTC);
    }
    case PLIST_ARRAY: {
        QVariantList list;
        const uint32_t size = plist_array_get_size(node);
        for (uint32_t i = 0; i < size; ++i)
            list.append(toVariant(plist_array_get_item(node, i)));
        return list;
    }
    case PLIST_DICT: {
        QVariantMap map;
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        for (;;) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, it, &key, &value);
            // The library marks the end of the dictionary with a null value, not with a return
            // code.
            if (!value) {
                free(key);
                break;
            }
            map.insert(takeString(key), toVariant(value));
        }
        free(it);
        return map;
    }
    // A UID becomes a plain integer, so writing the tree back yields an integer node and not a
    // UID.
    case PLIST_UID: {
        uint64_t value = 0;
        plist_get_uid_val(node, &value);
        return qint64(value);
    }
    default:
        return QVariant();
    }
}

QByteArray withoutControlCharacters(const QString& text)
{
    QString clean;
    clean.reserve(text.size());
    for (QChar c : text) {
        if (!isUnwritableCharacter(c))
            clean.append(c);
    }
    return clean.toUtf8();
}

// Returns a new node that the caller owns. Appending or setting a child hands it to its container,
// so freeing the root frees everything built here.
plist_t fromVariant(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return plist_new_bool(value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
        // A negative number goes in as its 64-bit pattern: -1 becomes 2^64 - 1, and the cast to
        // qint64 in toVariant makes it -1 again.
        return plist_new_uint(uint64_t(value.toLongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return plist_new_real(value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray data = value.toByteArray();
        return plist_new_data(data.constData(), uint64_t(data.size()));
    }
    case QMetaType::QDateTime: {
        // The reverse of toVariant: 978307201500 ms leaves 1500, hence 1 s and 500000 us. Before
        // 2001 both parts are negative and still add up to the same instant.
        const qint64 ms = value.toDateTime().toMSecsSinceEpoch() - kPlistEpochOffset * 1000;
        return plist_new_date(int32_t(ms / 1000), int32_t((ms % 1000) * 1000));
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        plist_t array = plist_new_array();
        for (const QVariant& item : value.toList())
            plist_array_append_item(array, fromVariant(item));
        return array;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        plist_t dict = plist_new_dict();
        const QVariantMap map = value.toMap();
        // Keys are filtered like values, so two keys that differ only by unwritable characters end
        // up as the same key.
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            plist_dict_set_item(dict, withoutControlCharacters(it.key()).constData(), fromVariant(it.value()));
        return dict;
    }
    // A type without a case above is written as its text; an invalid variant becomes an empty
    // string.
    default:
        return plist_new_string(withoutControlCharacters(value.toString()).constData());
    }
}

} // namespace

std::optional<QVariant> parsePropertyList(const QByteArray& data, QString* error, PlistFormat* format)
{
    // libplist takes lengths as 32-bit numbers, so a larger size would be cut by the casts below.
    if (data.isEmpty() || data.size() > std::numeric_limits<uint32_t>::max()) {
        if (error)
            *error = QStringLiteral("empty or oversized property list");
        return std::nullopt;
    }
    if (!plist_is_binary(data.constData(), uint32_t(data.size()))) {
        auto tree = parseXmlPropertyList(data, error);
        // The format is reported only for a list that was accepted; on failure the caller's
        // variable keeps its value.
        if (tree && format)
            *format = PlistFormat::Xml;
        return tree;
    }
    const std::string_view bytes(data.constData(), size_t(data.size()));
    // Strings come back from the library as C strings, and takeString would stop at the first NUL
    // and return a shortened text.
    if (binaryPlistHasStringWithNul(bytes)) {
        if (error)
            *error = QStringLiteral("malformed property list: a string holds a NUL character");
        return std::nullopt;
    }
    // The library copies an object for every reference to it and recurses
    // once per level: judge the size of what it would build first.
    if (const auto shape = binaryPlistShape(bytes, kPropertyListMaxDepth, kPropertyListMaxValues)) {
        const char* problem = shape->cyclic ? "an object contains itself"
            : shape->depth > kPropertyListMaxDepth ? "nested too deeply"
            : shape->values > kPropertyListMaxValues ? "too large once expanded" : nullptr;
        if (problem) {
            if (error)
                *error = QStringLiteral("property list refused: %1").arg(QLatin1String(problem));
            return std::nullopt;
        }
    }
    plist_t root = nullptr;
    plist_from_bin(data.constData(), uint32_t(data.size()), &root);
    if (!root) {
        if (error)
            *error = QStringLiteral("malformed property list");
        return std::nullopt;
    }
    // Frees the library's tree on return, once toVariant has copied it.
    PlistHolder holder(root);
    if (format)
        *format = PlistFormat::Binary;
    return toVariant(root);
}

QByteArray serializePropertyList(const QVariant& value, PlistFormat format)
{
    PlistHolder root(fromVariant(value));
    char* raw = nullptr;
    uint32_t length = 0;
    if (format == PlistFormat::Binary) {
        plist_to_bin(static_cast<plist_t>(root.get()), &raw, &length);
        // The bytes are copied before the library's buffer is released, which must be done with
        // the function matching the format.
        QByteArray out(raw, qsizetype(length));
        plist_to_bin_free(raw);
        return out;
    }
    plist_to_xml(static_cast<plist_t>(root.get()), &raw, &length);
    QByteArray out(raw, qsizetype(length));
    plist_to_xml_free(raw);
    return out;
}

std::optional<QVariant> readPropertyListFile(const QString& path, QString* error, PlistFormat* format)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    // Checked before readAll, so the content of an oversized file is never loaded.
    if (file.size() > kPropertyListMaxFileSize) {
        if (error)
            *error = QStringLiteral("property list refused: file too large");
        return std::nullopt;
    }
    return parsePropertyList(file.readAll(), error, format);
}

bool writePropertyListFile(const QString& path, const QVariant& value, PlistFormat format, Error* error)
{
    return writeFileAtomically(path, serializePropertyList(value, format), error);
}

} // namespace platform

/*
 * Turns property-list files, XML or binary, into trees of the C library and reads and writes text
 * on them. A file's bytes pass through the size, depth and expansion checks in read before a
 * library parser sees them, since those limits only help if they come first. The tree comes back
 * in an owning Holder, while stringValue merely looks into a node and copies the text out. For
 * output, storableString makes text nodes that toXml can later serialize.
 */
#include "tools/minimal/PlistFile.h"
#include "tools/minimal/Files.h"
#include "platform/BinaryPlistScan.h"
#include "platform/PropertyListLimits.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace plistfile {

namespace {

// A text that ends before the whole prefix simply does not match, because compare shortens its
// range. The position itself must not lie past the end of the text, or compare throws.
bool startsWith(std::string_view text, size_t at, std::string_view prefix)
{
    return text.compare(at, prefix.size(), prefix) == 0;
}

// The deepest nesting of arrays and dictionaries in an XML list, counted
// over its tags (comments, declarations and character data skipped). Stops
// counting past the limit.
int xmlDepth(std::string_view xml)
{
    // For <dict><array/><array></array></dict> the depth goes 1, 2, 1, 0 and the result is 2; the
    // self-closing array adds nothing because it holds no children.
    int depth = 0, deepest = 0;
    for (size_t at = xml.find('<'); at != std::string_view::npos && deepest <= platform::kPropertyListMaxDepth;
         at = xml.find('<', at + 1)) {
        // The terminator of markup whose content must not be counted. Comments and CDATA are
        // tested before the plain "<!" case, which would match them too and end them at the first
        // ">" inside.
        std::string_view end;
        if (startsWith(xml, at, "<!--"))
            end = "-->";
        else if (startsWith(xml, at, "<![CDATA["))
            end = "]]>";
        else if (startsWith(xml, at, "<?"))
            end = "?>";
        else if (startsWith(xml, at, "<!"))
            end = ">";
        if (!end.empty()) {
            // Leaves the position on the terminator, and the loop looks for the next "<" after it,
            // so tags written inside a comment or CDATA are passed over.
            at = xml.find(end, at);
            if (at == std::string_view::npos)
                break;
            continue;
        }
        const bool closing = startsWith(xml, at, "</");
        const size_t name = at + (closing ? 2 : 1);
        const bool container = startsWith(xml, name, "array") || startsWith(xml, name, "dict");
        if (!container)
            continue;
        const size_t close = xml.find('>', name);
        if (close == std::string_view::npos)
            break;
        // A stray closing tag stops at zero; a negative depth would hide the same number of levels
        // opened later.
        if (closing)
            depth = depth > 0 ? depth - 1 : 0;
        else if (xml[close - 1] != '/')
            deepest = std::max(deepest, ++depth);
    }
    return deepest;
}

} // namespace

Holder read(const std::string& path)
{
    const auto data = files::readFile(path);
    // An unreadable, empty or oversized file gives an empty Holder, the same result as a failed
    // parse, so callers have one case to test.
    if (!data || data->empty() || std::int64_t(data->size()) > platform::kPropertyListMaxFileSize)
        return Holder();
    plist_t root = nullptr;
    const auto length = uint32_t(data->size());
    if (plist_is_binary(data->data(), length)) {
        const std::string_view bytes(*data);
        // The library hands text out as NUL-terminated strings, so whatever follows an embedded
        // NUL would be lost without notice.
        if (platform::binaryPlistHasStringWithNul(bytes))
            return Holder();
        // Objects in a binary list refer to each other by index, so they can form loops, or be
        // shared and multiply: arrays that each name the next one twice reach about a million
        // leaves after 20 levels. XML has no such references, so there the depth is enough.
        const auto shape =
            platform::binaryPlistShape(bytes, platform::kPropertyListMaxDepth, platform::kPropertyListMaxValues);
        if (shape
            && (shape->cyclic || shape->depth > platform::kPropertyListMaxDepth
                || shape->values > platform::kPropertyListMaxValues))
            return Holder();
        plist_from_bin(data->data(), length, &root);
    } else {
        if (xmlDepth(*data) > platform::kPropertyListMaxDepth)
            return Holder();
        plist_from_xml(data->data(), length, &root);
    }
    // Ownership of the tree passes to the caller; a null root makes an empty Holder, and its
    // deleter is then not run.
    return Holder(root);
}

std::optional<std::string> stringValue(plist_t dictionary, const char* key)
{
    if (!dictionary || plist_get_node_type(dictionary) != PLIST_DICT)
        return std::nullopt;
    // The item still belongs to the dictionary and must not be freed here. The text fetched from
    // it below is a separate allocation, which is.
    const plist_t value = plist_dict_get_item(dictionary, key);
    if (!value || plist_get_node_type(value) != PLIST_STRING)
        return std::nullopt;
    char* raw = nullptr;
    plist_get_string_val(value, &raw);
    std::string text = raw ? raw : "";
    std::free(raw);
    return text;
}

// Works on UTF-8 bytes and drops what it rejects without a substitute, so "a", 0x01, "b" becomes
// "ab". NUL is dropped as well, so c_str() below carries the whole text. The caller owns the new
// node.
plist_t storableString(const std::string& text)
{
    std::string clean;
    clean.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7f)
            continue;
        // U+FFFE and U+FFFF, which XML forbids too.
        if (c == 0xef && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xbf
            && (static_cast<unsigned char>(text[i + 2]) & 0xfe) == 0xbe) {
            // The two characters are EF BF BE and EF BF BF, and the mask accepts either last byte.
            // Two bytes are skipped here and the loop's own step skips the third.
            i += 2;
            continue;
        }
        clean.push_back(char(c));
    }
    return plist_new_string(clean.c_str());
}

std::string toXml(plist_t node)
{
    char* raw = nullptr;
    uint32_t length = 0;
    plist_to_xml(node, &raw, &length);
    // If the library produces no buffer the result is an empty string.
    std::string xml(raw ? raw : "", raw ? length : 0);
    plist_to_xml_free(raw);
    return xml;
}

} // namespace plistfile

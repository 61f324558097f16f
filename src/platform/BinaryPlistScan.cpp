#include "platform/BinaryPlistScan.h"


#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace platform {

namespace {

constexpr std::ptrdiff_t kHeaderSize = 8;
constexpr std::ptrdiff_t kTrailerSize = 32;

// A big-endian unsigned integer of `width` bytes at `offset`, when it fits.
std::optional<std::uint64_t> readBigEndian(std::string_view data, std::ptrdiff_t offset, int width)
{
    if (width < 1 || width > 8 || offset < 0 || offset > std::ptrdiff_t(data.size()) - width)
        return std::nullopt;
    std::uint64_t value = 0;
    for (int i = 0; i < width; ++i)
        value = (value << 8) | std::uint8_t(data[offset + i]);
    return value;
}

// The element count of the object at `offset` and where its content starts:
// the low nibble of the marker, or, when that is 0xF, an integer object of
// 1, 2, 4 or 8 bytes that follows it.
struct Extent {
    std::uint64_t count = 0;
    std::ptrdiff_t contentStart = 0;
};

std::optional<Extent> objectExtent(std::string_view data, std::ptrdiff_t offset)
{
    Extent extent{std::uint64_t(std::uint8_t(data[offset]) & 0x0f), offset + 1};
    if (extent.count != 0x0f)
        return extent;
    const std::ptrdiff_t position = extent.contentStart;
    if (position >= std::ptrdiff_t(data.size()) || (std::uint8_t(data[position]) >> 4) != 0x1)
        return std::nullopt;
    const int width = 1 << (std::uint8_t(data[position]) & 0x0f);
    const auto length = readBigEndian(data, position + 1, width);
    if (!length)
        return std::nullopt;
    return Extent{*length, position + 1 + width};
}

// The string object at `offset`: whether it holds a NUL character. Objects of
// other kinds, and strings that run past the end, answer false.
bool stringObjectHasNul(std::string_view data, std::ptrdiff_t offset)
{
    const std::uint8_t marker = std::uint8_t(data[offset]);
    const int kind = marker >> 4;
    if (kind != 0x5 && kind != 0x6) // ASCII, UTF-16
        return false;
    const auto extent = objectExtent(data, offset);
    if (!extent)
        return false;
    const std::uint64_t count = extent->count;
    const std::ptrdiff_t position = extent->contentStart;
    const int unit = kind == 0x6 ? 2 : 1;
    if (count > std::uint64_t(std::ptrdiff_t(data.size()) - position) / unit)
        return false;
    for (std::ptrdiff_t i = 0; i < std::ptrdiff_t(count); ++i) {
        const std::ptrdiff_t at = position + i * unit;
        if (data[at] == 0 && (unit == 1 || data[at + 1] == 0))
            return true;
    }
    return false;
}

struct Layout {
    int offsetWidth = 0;
    int refWidth = 0;
    std::uint64_t objectCount = 0;
    std::uint64_t rootIndex = 0;
    std::uint64_t tableOffset = 0;
};

std::optional<Layout> readLayout(std::string_view data)
{
    if (std::ptrdiff_t(data.size()) < kHeaderSize + kTrailerSize || data.substr(0, 6) != "bplist")
        return std::nullopt;
    const std::ptrdiff_t trailer = std::ptrdiff_t(data.size()) - kTrailerSize;
    Layout layout;
    layout.offsetWidth = std::uint8_t(data[trailer + 6]);
    layout.refWidth = std::uint8_t(data[trailer + 7]);
    const auto objectCount = readBigEndian(data, trailer + 8, 8);
    const auto rootIndex = readBigEndian(data, trailer + 16, 8);
    const auto tableOffset = readBigEndian(data, trailer + 24, 8);
    if (layout.offsetWidth < 1 || layout.offsetWidth > 8 || !objectCount || !rootIndex || !tableOffset
        || *tableOffset > std::uint64_t(trailer) || *objectCount > (std::uint64_t(trailer) - *tableOffset) / std::uint64_t(layout.offsetWidth))
        return std::nullopt;
    layout.objectCount = *objectCount;
    layout.rootIndex = *rootIndex;
    layout.tableOffset = *tableOffset;
    return layout;
}

// Where object `index` starts, when the offset table says so within the data.
std::optional<std::uint64_t> objectOffset(std::string_view data, const Layout& layout, std::uint64_t index)
{
    const auto object = readBigEndian(data, std::ptrdiff_t(layout.tableOffset + index * std::uint64_t(layout.offsetWidth)),
                                      layout.offsetWidth);
    if (!object || *object >= std::uint64_t(std::ptrdiff_t(data.size())))
        return std::nullopt;
    return object;
}

// The objects an array, set or dictionary refers to (a dictionary's keys, then
// its values); none for other objects. False when the references run past the
// object area.
bool childrenOf(std::string_view data, const Layout& layout, std::ptrdiff_t offset, std::vector<std::uint64_t>& children)
{
    const std::uint8_t marker = std::uint8_t(data[offset]);
    const int kind = marker >> 4;
    if (kind != 0xA && kind != 0xC && kind != 0xD)
        return true;
    if (layout.refWidth < 1 || layout.refWidth > 8)
        return false;
    const auto extent = objectExtent(data, offset);
    if (!extent)
        return false;
    const std::uint64_t count = extent->count;
    const std::ptrdiff_t position = extent->contentStart;
    const std::uint64_t references = kind == 0xD ? count * 2 : count;
    if (count > std::uint64_t(std::ptrdiff_t(data.size())) || references > (layout.tableOffset - std::min<std::uint64_t>(std::uint64_t(position), layout.tableOffset)) / std::uint64_t(layout.refWidth))
        return false;
    children.reserve(size_t(references));
    for (std::uint64_t i = 0; i < references; ++i) {
        const auto ref = readBigEndian(data, std::ptrdiff_t(position + i * std::uint64_t(layout.refWidth)), layout.refWidth);
        if (!ref)
            return false;
        children.push_back(*ref);
    }
    return true;
}

} // namespace

bool binaryPlistHasStringWithNul(std::string_view data)
{
    const auto layout = readLayout(data);
    if (!layout)
        return false;
    for (std::uint64_t index = 0; index < layout->objectCount; ++index) {
        // The library reads an object wherever its offset points, even
        // inside the header or the trailer: so does this scan.
        const auto object = objectOffset(data, *layout, index);
        if (object && stringObjectHasNul(data, std::ptrdiff_t(*object)))
            return true;
    }
    return false;
}

std::optional<BinaryPlistShape> binaryPlistShape(std::string_view data, int maxDepth, std::uint64_t maxValues)
{
    const auto layout = readLayout(data);
    if (!layout || layout->rootIndex >= layout->objectCount)
        return std::nullopt;

    // Depth-first over the object graph, each object's totals computed once
    // and reused wherever it is referred to again.
    // Only objects actually reached are recorded: at most maxValues of them.
    struct Totals {
        bool done = false;
        std::uint64_t values = 0;
        int depth = 0;
    };
    std::unordered_map<std::uint64_t, Totals> seen;
    struct Frame {
        std::uint64_t index;
        std::vector<std::uint64_t> children;
        size_t next = 0;
        std::uint64_t values = 1;
        int childDepth = 0;
    };
    std::vector<Frame> stack;
    BinaryPlistShape shape;

    auto enter = [&](std::uint64_t index) -> bool {
        Frame frame{index, {}};
        const auto offset = objectOffset(data, *layout, index);
        if (!offset || !childrenOf(data, *layout, std::ptrdiff_t(*offset), frame.children))
            return false;
        seen.emplace(index, Totals{});
        stack.push_back(std::move(frame));
        return true;
    };
    if (!enter(layout->rootIndex))
        return std::nullopt;
    while (!stack.empty()) {
        if (int(stack.size()) > maxDepth) {
            shape.depth = maxDepth + 1;
            return shape;
        }
        Frame& top = stack.back();
        if (top.next < top.children.size()) {
            const std::uint64_t child = top.children[top.next++];
            if (child >= layout->objectCount)
                return std::nullopt;
            const auto known = seen.find(child);
            if (known != seen.end() && !known->second.done) {
                shape.cyclic = true;
                return shape;
            }
            if (known != seen.end()) {
                top.values = std::min(top.values + known->second.values, maxValues + 1);
                top.childDepth = std::max(top.childDepth, known->second.depth);
                if (top.values > maxValues) {
                    shape.values = top.values;
                    return shape;
                }
            } else if (!enter(child)) {
                return std::nullopt;
            }
            continue;
        }
        const Frame done = std::move(top);
        stack.pop_back();
        const int depth = std::min(done.childDepth + 1, maxDepth + 1);
        seen[done.index] = Totals{true, done.values, depth};
        if (done.values > maxValues || depth > maxDepth || stack.empty()) {
            shape.values = done.values;
            shape.depth = depth;
            return shape;
        }
        Frame& parent = stack.back();
        parent.values = std::min(parent.values + done.values, maxValues + 1);
        parent.childDepth = std::max(parent.childDepth, depth);
    }
    return shape;
}

} // namespace platform

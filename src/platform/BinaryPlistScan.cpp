#include "platform/BinaryPlistScan.h"

#include <QHash>

#include <algorithm>
#include <optional>
#include <vector>

namespace platform {

namespace {

constexpr qsizetype kHeaderSize = 8;
constexpr qsizetype kTrailerSize = 32;

// A big-endian unsigned integer of `width` bytes at `offset`, when it fits.
std::optional<quint64> readBigEndian(const QByteArray& data, qsizetype offset, int width)
{
    if (width < 1 || width > 8 || offset < 0 || offset > data.size() - width)
        return std::nullopt;
    quint64 value = 0;
    for (int i = 0; i < width; ++i)
        value = (value << 8) | quint8(data[offset + i]);
    return value;
}

// The element count of the object at `offset` and where its content starts:
// the low nibble of the marker, or, when that is 0xF, an integer object of
// 1, 2, 4 or 8 bytes that follows it.
struct Extent {
    quint64 count = 0;
    qsizetype contentStart = 0;
};

std::optional<Extent> objectExtent(const QByteArray& data, qsizetype offset)
{
    Extent extent{quint64(quint8(data[offset]) & 0x0f), offset + 1};
    if (extent.count != 0x0f)
        return extent;
    const qsizetype position = extent.contentStart;
    if (position >= data.size() || (quint8(data[position]) >> 4) != 0x1)
        return std::nullopt;
    const int width = 1 << (quint8(data[position]) & 0x0f);
    const auto length = readBigEndian(data, position + 1, width);
    if (!length)
        return std::nullopt;
    return Extent{*length, position + 1 + width};
}

// The string object at `offset`: whether it holds a NUL character. Objects of
// other kinds, and strings that run past the end, answer false.
bool stringObjectHasNul(const QByteArray& data, qsizetype offset)
{
    const quint8 marker = quint8(data[offset]);
    const int kind = marker >> 4;
    if (kind != 0x5 && kind != 0x6) // ASCII, UTF-16
        return false;
    const auto extent = objectExtent(data, offset);
    if (!extent)
        return false;
    const quint64 count = extent->count;
    const qsizetype position = extent->contentStart;
    const int unit = kind == 0x6 ? 2 : 1;
    if (count > quint64(data.size() - position) / unit)
        return false;
    for (qsizetype i = 0; i < qsizetype(count); ++i) {
        const qsizetype at = position + i * unit;
        if (data[at] == 0 && (unit == 1 || data[at + 1] == 0))
            return true;
    }
    return false;
}

struct Layout {
    int offsetWidth = 0;
    int refWidth = 0;
    quint64 objectCount = 0;
    quint64 rootIndex = 0;
    quint64 tableOffset = 0;
};

std::optional<Layout> readLayout(const QByteArray& data)
{
    if (data.size() < kHeaderSize + kTrailerSize || !data.startsWith("bplist"))
        return std::nullopt;
    const qsizetype trailer = data.size() - kTrailerSize;
    Layout layout;
    layout.offsetWidth = quint8(data[trailer + 6]);
    layout.refWidth = quint8(data[trailer + 7]);
    const auto objectCount = readBigEndian(data, trailer + 8, 8);
    const auto rootIndex = readBigEndian(data, trailer + 16, 8);
    const auto tableOffset = readBigEndian(data, trailer + 24, 8);
    if (layout.offsetWidth < 1 || layout.offsetWidth > 8 || !objectCount || !rootIndex || !tableOffset
        || *tableOffset > quint64(trailer) || *objectCount > (quint64(trailer) - *tableOffset) / quint64(layout.offsetWidth))
        return std::nullopt;
    layout.objectCount = *objectCount;
    layout.rootIndex = *rootIndex;
    layout.tableOffset = *tableOffset;
    return layout;
}

// Where object `index` starts, when the offset table says so within the data.
std::optional<quint64> objectOffset(const QByteArray& data, const Layout& layout, quint64 index)
{
    const auto object = readBigEndian(data, qsizetype(layout.tableOffset + index * quint64(layout.offsetWidth)),
                                      layout.offsetWidth);
    if (!object || *object >= quint64(data.size()))
        return std::nullopt;
    return object;
}

// The objects an array, set or dictionary refers to (a dictionary's keys, then
// its values); none for other objects. False when the references run past the
// object area.
bool childrenOf(const QByteArray& data, const Layout& layout, qsizetype offset, std::vector<quint64>& children)
{
    const quint8 marker = quint8(data[offset]);
    const int kind = marker >> 4;
    if (kind != 0xA && kind != 0xC && kind != 0xD)
        return true;
    if (layout.refWidth < 1 || layout.refWidth > 8)
        return false;
    const auto extent = objectExtent(data, offset);
    if (!extent)
        return false;
    const quint64 count = extent->count;
    const qsizetype position = extent->contentStart;
    const quint64 references = kind == 0xD ? count * 2 : count;
    if (count > quint64(data.size()) || references > (layout.tableOffset - std::min<quint64>(quint64(position), layout.tableOffset)) / quint64(layout.refWidth))
        return false;
    children.reserve(size_t(references));
    for (quint64 i = 0; i < references; ++i) {
        const auto ref = readBigEndian(data, qsizetype(position + i * quint64(layout.refWidth)), layout.refWidth);
        if (!ref)
            return false;
        children.push_back(*ref);
    }
    return true;
}

} // namespace

bool binaryPlistHasStringWithNul(const QByteArray& data)
{
    const auto layout = readLayout(data);
    if (!layout)
        return false;
    for (quint64 index = 0; index < layout->objectCount; ++index) {
        // The library reads an object wherever its offset points, even
        // inside the header or the trailer: so does this scan.
        const auto object = objectOffset(data, *layout, index);
        if (object && stringObjectHasNul(data, qsizetype(*object)))
            return true;
    }
    return false;
}

std::optional<BinaryPlistShape> binaryPlistShape(const QByteArray& data, int maxDepth, quint64 maxValues)
{
    const auto layout = readLayout(data);
    if (!layout || layout->rootIndex >= layout->objectCount)
        return std::nullopt;

    // Depth-first over the object graph, each object's totals computed once
    // and reused wherever it is referred to again.
    // Only objects actually reached are recorded: at most maxValues of them.
    struct Totals {
        bool done = false;
        quint64 values = 0;
        int depth = 0;
    };
    QHash<quint64, Totals> seen;
    struct Frame {
        quint64 index;
        std::vector<quint64> children;
        size_t next = 0;
        quint64 values = 1;
        int childDepth = 0;
    };
    std::vector<Frame> stack;
    BinaryPlistShape shape;

    auto enter = [&](quint64 index) -> bool {
        Frame frame{index, {}};
        const auto offset = objectOffset(data, *layout, index);
        if (!offset || !childrenOf(data, *layout, qsizetype(*offset), frame.children))
            return false;
        seen.insert(index, Totals{});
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
            const quint64 child = top.children[top.next++];
            if (child >= layout->objectCount)
                return std::nullopt;
            const auto known = seen.constFind(child);
            if (known != seen.cend() && !known->done) {
                shape.cyclic = true;
                return shape;
            }
            if (known != seen.cend()) {
                top.values = std::min(top.values + known->values, maxValues + 1);
                top.childDepth = std::max(top.childDepth, known->depth);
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
        seen.insert(done.index, Totals{true, done.values, depth});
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

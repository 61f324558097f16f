#include "platform/BinaryPlistScan.h"

#include <optional>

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

// The string object at `offset`: whether it holds a NUL character. Objects of
// other kinds, and strings that run past the end, answer false.
bool stringObjectHasNul(const QByteArray& data, qsizetype offset)
{
    const quint8 marker = quint8(data[offset]);
    const int kind = marker >> 4;
    if (kind != 0x5 && kind != 0x6) // ASCII, UTF-16
        return false;
    quint64 count = marker & 0x0f;
    qsizetype position = offset + 1;
    if (count == 0x0f) {
        // The length follows as an integer object of 1, 2, 4 or 8 bytes.
        if (position >= data.size() || (quint8(data[position]) >> 4) != 0x1)
            return false;
        const int width = 1 << (quint8(data[position]) & 0x0f);
        const auto length = readBigEndian(data, position + 1, width);
        if (!length)
            return false;
        count = *length;
        position += 1 + width;
    }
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

} // namespace

bool binaryPlistHasStringWithNul(const QByteArray& data)
{
    if (data.size() < kHeaderSize + kTrailerSize || !data.startsWith("bplist"))
        return false;
    const qsizetype trailer = data.size() - kTrailerSize;
    const int offsetWidth = quint8(data[trailer + 6]);
    const auto objectCount = readBigEndian(data, trailer + 8, 8);
    const auto tableOffset = readBigEndian(data, trailer + 24, 8);
    if (offsetWidth < 1 || offsetWidth > 8 || !objectCount || !tableOffset || *tableOffset > quint64(trailer)
        || *objectCount > (quint64(trailer) - *tableOffset) / quint64(offsetWidth))
        return false;
    for (quint64 index = 0; index < *objectCount; ++index) {
        const auto object = readBigEndian(data, qsizetype(*tableOffset + index * offsetWidth), offsetWidth);
        // The library reads an object wherever its offset points, even
        // inside the header or the trailer: so does this scan.
        if (object && *object < quint64(data.size()) && stringObjectHasNul(data, qsizetype(*object)))
            return true;
    }
    return false;
}

} // namespace platform

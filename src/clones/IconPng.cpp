#include "clones/IconPng.h"

#include <QtEndian>

#include <array>

namespace {

const std::array<quint32, 256>& crcTable()
{
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t {};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

quint32 crc32(const QByteArray& data)
{
    const auto& table = crcTable();
    quint32 c = 0xffffffffu;
    for (const char byte : data)
        c = table[(c ^ quint8(byte)) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

void appendBigEndian(QByteArray& out, quint32 value)
{
    const quint32 big = qToBigEndian(value);
    out.append(reinterpret_cast<const char*>(&big), 4);
}

void appendChunk(QByteArray& out, const char* type, const QByteArray& data)
{
    appendBigEndian(out, quint32(data.size()));
    const QByteArray typed = QByteArray(type, 4) + data;
    out.append(typed);
    appendBigEndian(out, crc32(typed));
}

} // namespace

QByteArray encodeIconPng(const QImage& image)
{
    if (image.isNull())
        return QByteArray();
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    const int width = rgba.width(), height = rgba.height();
    const qsizetype rowBytes = qsizetype(width) * 4;

    QByteArray filtered;
    filtered.resize((rowBytes + 1) * height);
    char* out = filtered.data();
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const quint8*>(rgba.constScanLine(y));
        *out++ = 1; // Sub: each byte minus the same channel of the pixel to its left
        for (qsizetype i = 0; i < 4 && i < rowBytes; ++i)
            *out++ = char(row[i]);
        for (qsizetype i = 4; i < rowBytes; ++i)
            *out++ = char(quint8(row[i] - row[i - 4]));
    }

    QByteArray header;
    appendBigEndian(header, quint32(width));
    appendBigEndian(header, quint32(height));
    header.append(char(8)).append(char(6)).append(char(0)).append(char(0)).append(char(0)); // 8-bit RGBA

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", qCompress(filtered, 3).mid(4)); // qCompress puts a length before the zlib stream
    appendChunk(png, "IEND", QByteArray());
    return png;
}

#include "clones/IconPng.h"

#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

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

// The image's rows, filtered ("Sub") and deflated a band at a time: the
// 1024-pixel bitmap is never held a second and a third time whole, converted
// and filtered, beside its compressed form. The stream is the one a single
// deflate call over all the filtered rows gives.
std::optional<QByteArray> deflatedRows(const QImage& image)
{
    constexpr int kBandRows = 16;
    const int width = image.width(), height = image.height();
    const qsizetype rowBytes = qsizetype(width) * 4;

    z_stream stream {};
    if (deflateInit(&stream, 3) != Z_OK)
        return std::nullopt;
    QByteArray out;
    std::vector<unsigned char> chunk(64 * 1024);
    const auto drain = [&](int flush) {
        int status;
        do {
            stream.next_out = chunk.data();
            stream.avail_out = uInt(chunk.size());
            status = deflate(&stream, flush);
            if (status == Z_STREAM_ERROR)
                return false;
            out.append(reinterpret_cast<const char*>(chunk.data()), qsizetype(chunk.size() - stream.avail_out));
        } while (stream.avail_out == 0);
        return flush != Z_FINISH || status == Z_STREAM_END;
    };

    std::vector<unsigned char> filtered(size_t((rowBytes + 1) * kBandRows));
    bool ok = true;
    for (int top = 0; ok && top < height; top += kBandRows) {
        const int rows = std::min(kBandRows, height - top);
        // A view of the band, converted on its own: the same pixels as a
        // conversion of the whole image.
        const QImage band = QImage(image.constScanLine(top), width, rows, image.bytesPerLine(), image.format())
                                .convertToFormat(QImage::Format_RGBA8888);
        unsigned char* cursor = filtered.data();
        for (int y = 0; y < rows; ++y) {
            const auto* row = reinterpret_cast<const quint8*>(band.constScanLine(y));
            *cursor++ = 1; // Sub: each byte minus the same channel of the pixel to its left
            for (qsizetype i = 0; i < 4 && i < rowBytes; ++i)
                *cursor++ = row[i];
            for (qsizetype i = 4; i < rowBytes; ++i)
                *cursor++ = quint8(row[i] - row[i - 4]);
        }
        stream.next_in = filtered.data();
        stream.avail_in = uInt(cursor - filtered.data());
        ok = drain(top + rows >= height ? Z_FINISH : Z_NO_FLUSH);
    }
    deflateEnd(&stream);
    if (!ok)
        return std::nullopt;
    return out;
}

} // namespace

QByteArray encodeIconPng(const QImage& image)
{
    if (image.isNull())
        return QByteArray();
    const auto idat = deflatedRows(image);
    if (!idat)
        return QByteArray();

    QByteArray header;
    appendBigEndian(header, quint32(image.width()));
    appendBigEndian(header, quint32(image.height()));
    header.append(char(8)).append(char(6)).append(char(0)).append(char(0)).append(char(0)); // 8-bit RGBA

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", *idat);
    appendChunk(png, "IEND", QByteArray());
    return png;
}

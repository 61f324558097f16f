#include "clones/IconPng.h"

#include <QtEndian>

#include <algorithm>
#include <optional>
#include <vector>

#include <zlib.h>

namespace {

void appendBigEndian(QByteArray& out, quint32 value)
{
    const quint32 big = qToBigEndian(value);
    out.append(reinterpret_cast<const char*>(&big), 4);
}

// Appends a chunk: length, type, data and the CRC of type and data.
void appendChunk(QByteArray& out, const char* type, const char* data, qsizetype size)
{
    appendBigEndian(out, quint32(size));
    out.append(type, 4);
    out.append(data, size);
    uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(type), 4);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(data), uInt(size));
    appendBigEndian(out, quint32(crc));
}

// Rows are converted to what PNG stores (8-bit R, G, B, A, not
// premultiplied) a band at a time, through Qt's own conversion, so that no
// converted copy of the whole image is ever made.
constexpr int kBandRows = 16;

QImage rgbaBand(const QImage& image, int firstRow)
{
    const int rows = std::min(kBandRows, image.height() - firstRow);
    const QImage band(image.constScanLine(firstRow), image.width(), rows, image.bytesPerLine(), image.format());
    return band.convertToFormat(QImage::Format_RGBA8888);
}

// The image data: every row "Sub"-filtered (each byte minus the same channel
// of the pixel to its left) and deflated as it is made.
std::optional<QByteArray> compressedRows(int width, int height, const std::function<QImage(int)>& rowsFrom)
{
    const size_t rowBytes = size_t(width) * 4;
    z_stream stream {};
    if (deflateInit(&stream, 3) != Z_OK)
        return std::nullopt;
    QByteArray out;
    out.resize(qsizetype(rowBytes * size_t(height) / 16 + 1024));
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    std::vector<quint8> filtered(rowBytes + 1);
    QImage rows, band; // the rows given last, and the converted band of them in use
    int rowsFirst = 0, bandFirst = 0;
    bool ok = true;
    for (int y = 0; y <= height && ok; ++y) {
        const bool last = y == height;
        if (!last) {
            if (rows.isNull() || y >= rowsFirst + rows.height()) {
                band = QImage();
                rows = QImage(); // gone before the next rows are made
                rows = rowsFrom(y);
                rowsFirst = y;
                if (rows.width() != width || rows.height() < 1) {
                    ok = false;
                    break;
                }
            }
            if (band.isNull() || y >= bandFirst + band.height()) {
                band = rgbaBand(rows, y - rowsFirst);
                bandFirst = y;
            }
            const quint8* rgba = band.constScanLine(y - bandFirst);
            filtered[0] = 1; // Sub
            for (size_t i = 0; i < 4 && i < rowBytes; ++i)
                filtered[1 + i] = rgba[i];
            for (size_t i = 4; i < rowBytes; ++i)
                filtered[1 + i] = quint8(rgba[i] - rgba[i - 4]);
            stream.next_in = filtered.data();
            stream.avail_in = uInt(filtered.size());
        }
        for (;;) {
            if (stream.avail_out == 0) {
                const qsizetype used = out.size();
                out.resize(used * 2);
                stream.next_out = reinterpret_cast<Bytef*>(out.data()) + used;
                stream.avail_out = uInt(out.size() - used);
            }
            const int status = deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            if (status == Z_STREAM_END)
                break;
            const bool stuck = status == Z_BUF_ERROR && stream.avail_out != 0; // nothing left to do
            if ((status != Z_OK && status != Z_BUF_ERROR) || (last && stuck)) {
                ok = false;
                break;
            }
            if (!last && stream.avail_in == 0 && stream.avail_out != 0)
                break;
        }
    }
    out.truncate(qsizetype(stream.total_out));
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
    return encodeIconPng(image.width(), image.height(), [&image](int firstRow) {
        return firstRow == 0 ? image : QImage();
    });
}

QByteArray encodeIconPng(int width, int height, const std::function<QImage(int firstRow)>& rowsFrom)
{
    if (width <= 0 || height <= 0)
        return QByteArray();
    const auto data = compressedRows(width, height, rowsFrom);
    if (!data)
        return QByteArray();

    QByteArray header;
    appendBigEndian(header, quint32(width));
    appendBigEndian(header, quint32(height));
    header.append(char(8)).append(char(6)).append(char(0)).append(char(0)).append(char(0)); // 8-bit RGBA

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    png.reserve(8 + 25 + data->size() + 12 + 12);
    appendChunk(png, "IHDR", header.constData(), header.size());
    appendChunk(png, "IDAT", data->constData(), data->size());
    appendChunk(png, "IEND", "", 0);
    return png;
}

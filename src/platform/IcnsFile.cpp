/*
 * Writes and reads ICNS containers holding PNG images. Writing puts a type and length before each
 * scaled image and a file header before them all. Both readers share one walk over the entries:
 * one picks by the pixel size an entry's type stands for, the other by the dimensions in the PNG
 * header. Entries that are not PNG are passed over.
 */
#include "platform/IcnsFile.h"

#include <QBuffer>
#include <QHash>
#include <QImageReader>
#include <QtEndian>

#include <algorithm>
#include <functional>
#include <vector>

namespace platform {

namespace {

QByteArray typeForSize(int size)
{
    switch (size) {
    case 16: return "icp4";
    case 32: return "icp5";
    case 64: return "icp6";
    case 128: return "ic07";
    case 256: return "ic08";
    case 512: return "ic09";
    case 1024: return "ic10";
    default: return {};
    }
}

// ICNS lengths are big-endian and include the 8 bytes of type and length in front of the data.
void appendLength(QByteArray& out, quint32 length)
{
    char bytes[4];
    qToBigEndian(length, bytes);
    out.append(bytes, 4);
}

struct Entry {
    QByteArray type;
    qsizetype offset = 0; // of the entry's data, past its type and length
    qsizetype length = 0;
};

// Calls `visit` with each entry in file order until it returns false. A
// length that runs past the end of the data ends the walk.
void forEachEntry(const QByteArray& icns, const std::function<bool(const Entry&)>& visit)
{
    // The file header is the magic and the total length, 4 bytes each; the walk goes by the actual
    // data size, not by that total.
    if (!icns.startsWith("icns") || icns.size() < 8)
        return;
    qsizetype offset = 8;
    while (offset + 8 <= icns.size()) {
        const quint32 length = qFromBigEndian<quint32>(icns.constData() + offset + 4);
        // A length under 8 could not cover its own header, and 0 would keep the walk in place
        // forever. Comparing with the bytes that remain avoids an overflowing sum.
        if (length < 8 || qsizetype(length) > icns.size() - offset)
            return;
        if (!visit({icns.mid(offset, 4), offset + 8, qsizetype(length) - 8}))
            return;
        offset += length;
    }
}

bool isPng(const QByteArray& icns, const Entry& entry)
{
    return entry.length >= 8 && QByteArrayView(icns).sliced(entry.offset, 8) == QByteArrayView("\x89PNG\r\n\x1a\n", 8);
}

// Width times height from the PNG's header; 0 when it has none.
quint64 pngPixels(const QByteArray& icns, const Entry& entry)
{
    // A PNG has 8 signature bytes, a 4-byte chunk length, then "IHDR" at 12, the width at 16 and
    // the height at 20, hence the 24 bytes needed.
    if (entry.length < 24 || QByteArrayView(icns).sliced(entry.offset + 12, 4) != QByteArrayView("IHDR"))
        return 0;
    const char* size = icns.constData() + entry.offset + 16;
    // Widened before multiplying, since the product of two 32-bit numbers may not fit in 32 bits.
    return quint64(qFromBigEndian<quint32>(size)) * qFromBigEndian<quint32>(size + 4);
}

std::optional<QImage> decodePng(const QByteArray& icns, const Entry& entry)
{
    // Wraps the entry's bytes without copying them, so the ICNS data must outlive the reader.
    QByteArray bytes = QByteArray::fromRawData(icns.constData() + entry.offset, entry.length);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setAutoDetectImageFormat(false);
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return std::nullopt;
    return image;
}

} // namespace

QByteArray icnsFromImage(const QImage& image, const QList<int>& sizes)
{
    QByteArray body;
    for (const int size : sizes) {
        const QByteArray type = typeForSize(size);
        // Sizes without an entry type are skipped; a null image yields a file with only its
        // header.
        if (type.isEmpty() || image.isNull())
            continue;
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation).save(&buffer, "PNG");
        body += type;
        // A PNG of 100 bytes is recorded as 108.
        appendLength(body, quint32(png.size() + 8));
        body += png;
    }
    QByteArray icns("icns");
    appendLength(icns, quint32(body.size() + 8));
    return icns + body;
}

std::optional<QByteArray> pngFromIcns(const QByteArray& icns, int size)
{
    // ic11 to ic14 are the 2x entries, listed by their real pixel size: ic11 is 16 points at 2x,
    // so 32.
    static const QHash<QByteArray, int> sizes = {{"icp4", 16},  {"icp5", 32},  {"icp6", 64},   {"ic07", 128},
                                                 {"ic08", 256}, {"ic09", 512}, {"ic10", 1024}, {"ic11", 32},
                                                 {"ic12", 64},  {"ic13", 256}, {"ic14", 512}};
    std::optional<QByteArray> found;
    forEachEntry(icns, [&](const Entry& entry) {
        if (sizes.value(entry.type) != size || !isPng(icns, entry))
            return true;
        found = icns.mid(entry.offset, entry.length);
        // True continues the walk. For size 32, an ic11 is kept provisionally and replaced by a
        // later icp5, while an icp5 ends the search at once. ic10 shares the prefix but is the
        // only type for 1024, so it ends the search too.
        return entry.type.startsWith("ic1") && entry.type != "ic10"; // the plain entry wins over a 2x one
    });
    return found;
}

std::optional<QImage> imageFromIcns(const QByteArray& icns, IcnsPick pick)
{
    std::vector<std::pair<quint64, Entry>> pngs;
    forEachEntry(icns, [&](const Entry& entry) {
        if (isPng(icns, entry))
            pngs.emplace_back(pngPixels(icns, entry), entry);
        return true;
    });
    // The stable sort keeps file order among equal sizes. An entry without a readable header
    // counts as 0 pixels: last for the largest, first for the smallest.
    std::stable_sort(pngs.begin(), pngs.end(), [pick](const auto& a, const auto& b) {
        return pick == IcnsPick::largest ? a.first > b.first : a.first < b.first;
    });
    for (const auto& [pixels, entry] : pngs) {
        if (std::optional<QImage> image = decodePng(icns, entry))
            return image;
    }
    return std::nullopt;
}

} // namespace platform

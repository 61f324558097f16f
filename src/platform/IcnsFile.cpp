#include "platform/IcnsFile.h"

#include <QBuffer>
#include <QHash>
#include <QtEndian>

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

void appendLength(QByteArray& out, quint32 length)
{
    char bytes[4];
    qToBigEndian(length, bytes);
    out.append(bytes, 4);
}

} // namespace

QByteArray icnsFromImage(const QImage& image, const QList<int>& sizes)
{
    QByteArray body;
    for (const int size : sizes) {
        const QByteArray type = typeForSize(size);
        if (type.isEmpty() || image.isNull())
            continue;
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation).save(&buffer, "PNG");
        body += type;
        appendLength(body, quint32(png.size() + 8));
        body += png;
    }
    QByteArray icns("icns");
    appendLength(icns, quint32(body.size() + 8));
    return icns + body;
}

std::optional<QByteArray> pngFromIcns(const QByteArray& icns, int size)
{
    if (!icns.startsWith("icns") || icns.size() < 8)
        return std::nullopt;
    static const QHash<QByteArray, int> sizes = {{"icp4", 16},  {"icp5", 32},  {"icp6", 64},   {"ic07", 128},
                                                 {"ic08", 256}, {"ic09", 512}, {"ic10", 1024}, {"ic11", 32},
                                                 {"ic12", 64},  {"ic13", 256}, {"ic14", 512}};
    std::optional<QByteArray> found;
    qsizetype offset = 8;
    while (offset + 8 <= icns.size()) {
        const QByteArray type = icns.mid(offset, 4);
        const quint32 length = qFromBigEndian<quint32>(icns.constData() + offset + 4);
        if (length < 8 || offset + qsizetype(length) > icns.size())
            break;
        const QByteArray data = icns.mid(offset + 8, length - 8);
        if (sizes.value(type) == size && data.startsWith("\x89PNG")) {
            found = data;
            if (!type.startsWith("ic1") || type == "ic10")
                return found; // the plain entry wins over a 2x one
        }
        offset += length;
    }
    return found;
}

} // namespace platform

// iconutil --convert icns [--output FILE] FOLDER.iconset
// Packs the PNG files of an iconset into an ICNS file: "icns", the total
// length (big-endian), then one entry per file, each a type code, its length
// and the PNG bytes as they stand.
#include "tools/Tools.h"
#include "platform/ContainedFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSize>

#include <cstdio>

namespace {

struct Slot {
    const char* file;
    const char* type;
    int pixels;
};

// In the order the entries are written, smallest first.
constexpr Slot kSlots[] = {
    {"icon_16x16.png", "icp4", 16},          {"icon_16x16@2x.png", "ic11", 32},
    {"icon_32x32.png", "icp5", 32},          {"icon_32x32@2x.png", "ic12", 64},
    {"icon_64x64.png", "icp6", 64},          {"icon_128x128.png", "ic07", 128},
    {"icon_128x128@2x.png", "ic13", 256},    {"icon_256x256.png", "ic08", 256},
    {"icon_256x256@2x.png", "ic14", 512},    {"icon_512x512.png", "ic09", 512},
    {"icon_512x512@2x.png", "ic10", 1024},
};

// Writes the highest byte first, whatever the machine's own order: 264 becomes 00 00 01 08.
void appendBigEndian(QByteArray& out, quint32 value)
{
    out.append(char(value >> 24)).append(char(value >> 16)).append(char(value >> 8)).append(char(value));
}

quint32 readBigEndian(const QByteArray& data, int offset)
{
    // Read as unsigned, since a plain char of 0x80 or more could be negative and would spoil the
    // higher bits.
    const auto* p = reinterpret_cast<const unsigned char*>(data.constData() + offset);
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | quint32(p[3]);
}

// A PNG's width and height from its header chunk; nothing when it is not a PNG.
std::optional<QSize> pngSize(const QByteArray& data)
{
    static const QByteArray signature("\x89PNG\r\n\x1a\n", 8);
    // The signature takes 8 bytes and the first chunk's length 4, so "IHDR" stands at 12, the
    // width at 16 and the height at 20. The 24 bytes asked for are what both reads need.
    if (data.size() < 24 || !data.startsWith(signature) || data.mid(12, 4) != "IHDR")
        return std::nullopt;
    return QSize(int(readBigEndian(data, 16)), int(readBigEndian(data, 20)));
}

int fail(const QString& message)
{
    std::fprintf(stderr, "iconutil: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int toolIconutil(const QStringList& args)
{
    QString format, output, input;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if ((arg == QLatin1String("--convert") || arg == QLatin1String("-c")) && i + 1 < args.size())
            format = args[++i];
        else if ((arg == QLatin1String("--output") || arg == QLatin1String("-o")) && i + 1 < args.size())
            output = args[++i];
        else if (arg.startsWith(QLatin1Char('-')))
            return fail(QStringLiteral("unknown option %1").arg(arg));
        else if (input.isEmpty())
            input = arg;
        else
            return fail(QStringLiteral("too many arguments"));
    }
    if (format != QLatin1String("icns") || input.isEmpty())
        return fail(QStringLiteral("usage: iconutil --convert icns [--output file.icns] folder.iconset"));
    QString folder = input;
    // Shells often complete a folder's name with a slash, which would defeat the suffix test
    // below. "App.iconset/" becomes "App.iconset" and gives "App.icns" by default; a lone "/" is
    // kept.
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    if (!folder.endsWith(QLatin1String(".iconset")) || !QFileInfo(folder).isDir())
        return fail(QStringLiteral("%1: invalid iconset").arg(input));
    if (output.isEmpty())
        output = folder.left(folder.size() - int(qstrlen(".iconset"))) + QStringLiteral(".icns");

    QByteArray entries;
    for (const Slot& slot : kSlots) {
        QFile file(QDir(folder).filePath(QString::fromLatin1(slot.file)));
        // No image is compulsory: those absent are left out, and only an iconset with none of them
        // is refused.
        if (!file.exists())
            continue;
        if (!file.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("%1: cannot read").arg(file.fileName()));
        const QByteArray png = file.readAll();
        const auto size = pngSize(png);
        if (!size)
            return fail(QStringLiteral("%1: not a PNG image").arg(file.fileName()));
        // A wrong size stops the conversion, because the type code already tells the reader which
        // size to expect.
        if (*size != QSize(slot.pixels, slot.pixels))
            return fail(QStringLiteral("%1: %2×%3 pixels, %4×%4 expected")
                            .arg(file.fileName())
                            .arg(size->width())
                            .arg(size->height())
                            .arg(slot.pixels));
        entries.append(slot.type, 4);
        // The length counts the type and the length field too. A PNG of 100 bytes makes an entry
        // of 108, and if it is the only one, a file of 116.
        appendBigEndian(entries, quint32(png.size() + 8));
        entries.append(png);
    }
    if (entries.isEmpty())
        return fail(QStringLiteral("%1: no icon image in the iconset").arg(input));

    // The header is made last because it needs the total length. Nothing has been written to disk
    // so far, so a bad image leaves an earlier output file untouched.
    QByteArray icns("icns");
    appendBigEndian(icns, quint32(entries.size() + 8));
    icns.append(entries);
    // Replaces a link at the output path instead of writing through it.
    Error error;
    if (!platform::replaceFile(output, icns, 0644, &error))
        return fail(QStringLiteral("%1: %2").arg(output, error.message));
    return 0;
}

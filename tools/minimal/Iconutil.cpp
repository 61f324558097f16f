// iconutil --convert icns [--output FILE] FOLDER.iconset
// Packs the PNG files of an iconset into an ICNS file: "icns", the total
// length (big-endian), then one entry per file, each a type code, its length
// and the PNG bytes as they stand. The file is written aside and renamed over
// the output, so a link at the output path is replaced, never written through.
#include "tools/minimal/Files.h"
#include "tools/minimal/MinimalTools.h"

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

namespace {

struct Slot {
    const char* file;
    const char* type;
    unsigned pixels;
};

// In the order the entries are written, smallest first.
constexpr Slot kSlots[] = {
    {"icon_16x16.png", "icp4", 16},       {"icon_16x16@2x.png", "ic11", 32},   {"icon_32x32.png", "icp5", 32},
    {"icon_32x32@2x.png", "ic12", 64},    {"icon_64x64.png", "icp6", 64},      {"icon_128x128.png", "ic07", 128},
    {"icon_128x128@2x.png", "ic13", 256}, {"icon_256x256.png", "ic08", 256},   {"icon_256x256@2x.png", "ic14", 512},
    {"icon_512x512.png", "ic09", 512},    {"icon_512x512@2x.png", "ic10", 1024},
};

int fail(const std::string& message)
{
    std::fprintf(stderr, "iconutil: %s\n", message.c_str());
    return 1;
}

// Writes the low 32 bits, highest byte first: 300 becomes 00 00 01 2c.
void appendBigEndian(std::string& out, unsigned long value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(char((value >> shift) & 0xff));
}

// The caller must make sure that four bytes are there from offset on. Reading them as unsigned
// keeps bytes above 0x7f from being sign-extended into the result.
unsigned long readBigEndian(const std::string& data, size_t offset)
{
    const auto* p = reinterpret_cast<const unsigned char*>(data.data() + offset);
    return (unsigned long)p[0] << 24 | (unsigned long)p[1] << 16 | (unsigned long)p[2] << 8 | p[3];
}

// A PNG starts with 8 signature bytes, then the length and name of the IHDR chunk, then width at
// 16 and height at 20. The size test comes first because these reads reach up to byte 24. Nothing
// after the header is examined.
bool isPngOfSide(const std::string& data, unsigned side)
{
    static const std::string signature("\x89PNG\r\n\x1a\n", 8);
    return data.size() >= 24 && data.compare(0, 8, signature) == 0 && data.compare(12, 4, "IHDR") == 0
        && readBigEndian(data, 16) == side && readBigEndian(data, 20) == side;
}

} // namespace

int minimalIconutil(const std::vector<std::string>& args)
{
    std::string format, output, input;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if ((arg == "--convert" || arg == "-c") && i + 1 < args.size())
            format = args[++i];
        else if ((arg == "--output" || arg == "-o") && i + 1 < args.size())
            output = args[++i];
        else if (!arg.empty() && arg[0] == '-')
            return fail("unknown option " + arg);
        else if (input.empty())
            input = arg;
        else
            return fail("too many arguments");
    }
    if (format != "icns" || input.empty())
        return fail("usage: iconutil --convert icns [--output file.icns] folder.iconset");
    std::string folder = input;
    // Trailing slashes go first, so that "App.iconset/" passes the suffix test and gives App.icns
    // as the default output.
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    const std::string suffix = ".iconset";
    struct stat st {};
    // A folder named just ".iconset" is refused, as no name would be left for the output.
    if (folder.size() <= suffix.size() || folder.compare(folder.size() - suffix.size(), suffix.size(), suffix) != 0
        || ::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return fail(input + ": invalid iconset");
    if (output.empty())
        output = folder.substr(0, folder.size() - suffix.size()) + ".icns";

    std::string entries;
    for (const Slot& slot : kSlots) {
        const std::string path = folder + "/" + slot.file;
        // Sizes may be absent, so a missing file is skipped. Any other stat error goes on to the
        // open below, which decides.
        if (::stat(path.c_str(), &st) != 0 && errno == ENOENT)
            continue;
        std::ifstream file(path, std::ios::binary);
        if (!file)
            return fail(path + ": cannot read");
        const std::string png((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (!isPngOfSide(png, slot.pixels))
            return fail(path + ": not a PNG image of " + std::to_string(slot.pixels) + " pixels square");
        entries.append(slot.type, 4);
        // The length counts the entry's own 8 bytes of type and length: a 1000-byte PNG is entered
        // as 1008.
        appendBigEndian(entries, png.size() + 8);
        entries += png;
    }
    if (entries.empty())
        return fail(input + ": no icon image in the iconset");

    std::string icns("icns");
    // The total likewise includes the 8 bytes of the file header.
    appendBigEndian(icns, entries.size() + 8);
    icns += entries;
    std::string problem;
    if (!files::writeAside(output, icns, &problem))
        return fail(output + ": " + problem);
    return 0;
}

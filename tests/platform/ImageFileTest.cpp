/*
 * Checks reading picture files and picking a picture out of an ICNS container, both from data made
 * here. Two tests also require that PNGs are read without loading Qt's image format plugins, which
 * shows in the memory map of the process. Once loaded, plugins may stay for the life of the
 * process, so these tests skip themselves when an earlier one has loaded them, and their pictures
 * are given as bytes instead of being saved through QImage.
 */
#include "platform/IcnsFile.h"
#include "platform/ImageFile.h"
#include "support/Sandbox.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace {

bool imagePluginsLoaded()
{
    // Linux lists each file mapped into the process here, and Qt keeps these plugins in a folder
    // called imageformats. An unreadable map counts as not loaded.
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

} // namespace

TEST(ImageFile, ReadsPngsAndFilesWhoseNameLies)
{
    Sandbox sandbox;
    QImage red(6, 4, QImage::Format_ARGB32);
    // An alpha of 200 shows whether transparency survives the round trip. ARGB32 stores colours
    // without multiplying them by alpha, so the pixel can be compared exactly.
    red.fill(qRgba(255, 0, 0, 200));
    const QString png = sandbox.root() + QStringLiteral("/red.png");
    ASSERT_TRUE(red.save(png, "PNG"));
    const QImage back = platform::readImageFile(png);
    EXPECT_EQ(back.size(), QSize(6, 4));
    EXPECT_EQ(back.pixel(1, 1), qRgba(255, 0, 0, 200));

    // A BMP named .png, and a PNG without a suffix: still pictures.
    const QString bmp = sandbox.root() + QStringLiteral("/lies.png");
    // The alpha channel is dropped before saving as BMP, so only the size is compared for this
    // file.
    ASSERT_TRUE(red.convertToFormat(QImage::Format_RGB32).save(bmp, "BMP"));
    EXPECT_EQ(platform::readImageFile(bmp).size(), QSize(6, 4));
    const QString bare = sandbox.root() + QStringLiteral("/bare");
    ASSERT_TRUE(red.save(bare, "PNG"));
    EXPECT_EQ(platform::readImageFile(bare).pixel(1, 1), qRgba(255, 0, 0, 200));

    Sandbox::writeFile(sandbox.root() + QStringLiteral("/text.png"), "not a picture");
    EXPECT_TRUE(platform::readImageFile(sandbox.root() + QStringLiteral("/text.png")).isNull());
    EXPECT_TRUE(platform::readImageFile(sandbox.root() + QStringLiteral("/missing.png")).isNull());
}

TEST(ImageFile, APngIsReadWithoutLoadingTheImageFormatPlugins)
{
    if (imagePluginsLoaded())
        GTEST_SKIP() << "an earlier test in this process loaded them";
    Sandbox sandbox;
    // A 3 x 3 blue PNG, written as bytes: saving through Qt would load the plugins.
    const QString png = sandbox.root() + QStringLiteral("/blue.png");
    Sandbox::writeFile(png, QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAMAAAADCAIAAADZSiLoAAAAD0lEQVR4nGNgYPgPQ5gsAH2gCPgfW8MjAAAAAElFTkSuQmCC"));
    const QImage image = platform::readImageFile(png);
    ASSERT_EQ(image.size(), QSize(3, 3));
    EXPECT_EQ(image.pixel(1, 1), qRgb(0, 0, 255));
    EXPECT_FALSE(imagePluginsLoaded());
}

namespace {

// Square PNGs of one colour, as bytes (saving through Qt would load the plugins).
const QByteArray kRed2 = QByteArray::fromBase64(
    "iVBORw0KGgoAAAANSUhEUgAAAAIAAAACCAIAAAD91JpzAAAAEElEQVR4nGP4z8AARAwQCgAf7gP9i18U1AAAAABJRU5ErkJggg==");
// The digit in each name is the side in pixels, by which the tests below tell the entry that was
// picked.
const QByteArray kGreen4 = QByteArray::fromBase64(
    "iVBORw0KGgoAAAANSUhEUgAAAAQAAAAECAIAAAAmkwkpAAAAD0lEQVR4nGNg+M+AQMRxAJ6jD/Flt2QIAAAAAElFTkSuQmCC");
const QByteArray kBlue8 = QByteArray::fromBase64(
    "iVBORw0KGgoAAAANSUhEUgAAAAgAAAAICAIAAABLbSncAAAAEElEQVR4nGNgYPiPAw0pCQCpcD/BFMrqcwAAAABJRU5ErkJggg==");

// The highest byte comes first, as ICNS and PNG both want it: 24 becomes 00 00 00 18 in
// hexadecimal.
QByteArray bigEndian(quint32 value)
{
    const char bytes[] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    return QByteArray(bytes, 4);
}

// Every length counts its own 8-byte header, four for the type and four for the length. An entry
// with 48 bytes of data is written with length 56, and a file holding just that entry with length
// 64.
QByteArray icns(const QList<std::pair<QByteArray, QByteArray>>& entries)
{
    QByteArray body;
    for (const auto& [type, data] : entries)
        body += type + bigEndian(quint32(data.size() + 8)) + data;
    return "icns" + bigEndian(quint32(body.size() + 8)) + body;
}

} // namespace

TEST(IcnsImages, PicksTheLargestOrSmallestPngThatDecodes)
{
    // An entry whose header promises 16 pixels but whose data is cut short.
    const QByteArray broken16 = kBlue8.left(33).replace(16, 8, bigEndian(16) + bigEndian(16));
    // The broken entry keeps 33 bytes of a PNG, the 8-byte signature and the 25-byte header chunk,
    // with width and height overwritten at offsets 16 and 20. It claims the largest size but has
    // no pixels, so the largest pick must pass over it and settle on 8.
    const QByteArray mixed = icns({{"ic07", kGreen4}, {"is32", QByteArray(48, '\x7f')}, {"icp4", kRed2},
                                   {"ic08", broken16}, {"ic09", kBlue8}});
    // Chopping 3 bytes makes the last entry, the 4-pixel one, run past the end, which leaves the
    // 2-pixel one. In the last row an entry gives its length as 3, less than its own 8-byte
    // header, so no picture may come from it.
    struct Case {
        const char* what;
        QByteArray data;
        platform::IcnsPick pick;
        int side; // 0: none
    } cases[] = {
        {"largest that decodes", mixed, platform::IcnsPick::largest, 8},
        {"smallest", mixed, platform::IcnsPick::smallest, 2},
        {"an entry running past the end keeps the ones before",
         icns({{"icp4", kRed2}, {"ic07", kGreen4}}).chopped(3), platform::IcnsPick::largest, 2},
        {"no PNG entry", icns({{"is32", QByteArray(48, '\x7f')}}), platform::IcnsPick::largest, 0},
        {"not an ICNS", kBlue8, platform::IcnsPick::largest, 0},
        {"empty", QByteArray(), platform::IcnsPick::smallest, 0},
        {"a length shorter than its header", "icns" + bigEndian(24) + "ic07" + bigEndian(3) + kRed2,
         platform::IcnsPick::largest, 0},
    };
    for (const Case& c : cases) {
        const std::optional<QImage> image = platform::imageFromIcns(c.data, c.pick);
        EXPECT_EQ(image ? image->width() : 0, c.side) << c.what;
    }
}

TEST(IcnsImages, AreReadWithoutLoadingTheImageFormatPlugins)
{
    if (imagePluginsLoaded())
        GTEST_SKIP() << "an earlier test in this process loaded them";
    const auto image = platform::imageFromIcns(icns({{"ic07", kGreen4}, {"ic09", kBlue8}}), platform::IcnsPick::largest);
    ASSERT_TRUE(image);
    // The pixel at 3, 3 exists in both entries, so its colour tells which was chosen: blue is the
    // 8-pixel one.
    EXPECT_EQ(image->pixel(3, 3), qRgb(0, 0, 255));
    EXPECT_FALSE(imagePluginsLoaded());
}

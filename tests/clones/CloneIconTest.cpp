/*
 * Checks the profile icons from single pixels up to the packed ICNS. The drawing tests feed flat,
 * clearly different colours to the builder through render() and sample the result at fractions of
 * its side, so the colour found tells which layer lies on top. The CloneIconFile tests tint an
 * icon file in place and read it back. The PNG tests compare the encoder with a one-pass
 * reference, and the last test compares painting in bands with painting whole. The rest covers the
 * iconutil program and the badge files.
 */
#include "clones/CloneFixtures.h"
#include "clones/IconPng.h"
#include "clones/QLRCloneBuilder.h"
#include "model/AppState.h"

#include <QDir>
#include <QImageReader>
#include <QProcess>
#include <QtEndian>
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

using namespace clonetest;

namespace {

// The colours are far apart so that near() cannot take one layer for another: red is the profile
// colour, blue the source icon, yellow the badge, green the photo.
const QColor kRed(220, 30, 30);
const QColor kGreen(0, 200, 0);
const QColor kBlue(0, 0, 255);
const QColor kYellow(255, 220, 0);

QColor at(const QImage& image, double fx, double fy)
{
    return image.pixelColor(int(fx * image.width()), int(fy * image.height()));
}

// Compares channel by channel, the tolerance included. Alpha is not looked at, so transparency
// needs a check of its own.
bool near(const QColor& a, const QColor& b, int tolerance = 24)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

// An absent label and an empty one are different inputs: the first means no banner, the second a
// banner without text. The conversion at the end gives the helpers below one pixel layout to
// compare.
QImage render(int size, const std::optional<QString>& label, const QString& emoji = QString(),
              const std::optional<QImage>& photo = std::nullopt,
              const std::optional<QImage>& badge = solidImage(64, kYellow))
{
    return QLRCloneBuilder::tintedRepFromImage(solidImage(256, kBlue), size, kRed, label, emoji, photo, badge)
        .convertToFormat(QImage::Format_ARGB32);
}

// Mean difference per channel (0-255): glyph edges are not bit-exact from one
// rendering to the next, so images are compared with a margin.
double difference(const QImage& a, const QImage& b)
{
    // Pictures of different sizes count as the largest possible difference, so the "less than"
    // checks fail instead of reading outside the smaller one.
    if (a.size() != b.size())
        return 255;
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q))
                + std::abs(qAlpha(p) - qAlpha(q));
        }
    // Divides by four channels and by the pixel count, so a small but strong change in a large
    // picture gives a small mean. This is why callers crop with region() first.
    return sum / (4.0 * a.width() * a.height());
}

// Cuts out a part given in fractions of the side.
QImage region(const QImage& image, double x0, double y0, double x1, double y1)
{
    // The width scales both axes, so the picture must be square.
    const int c = image.width();
    // A QRect built from two points includes both. With x1 = 1 on 512 pixels the copy reaches
    // column 512, one past the picture, and QImage::copy() fills that column with transparent
    // pixels. Two regions of equally sized pictures get the same filling, so comparing them still
    // works.
    return image.copy(QRect(QPoint(int(x0 * c), int(y0 * c)), QPoint(int(x1 * c), int(y1 * c))));
}

} // namespace

TEST(CloneIcon, LargeSizesShowEveryLayerAtItsPlace)
{
    const QImage plain = render(512, QStringLiteral("Work"));
    ASSERT_EQ(plain.size(), QSize(512, 512));
    // Transparent outside the rounded tile.
    EXPECT_EQ(at(plain, 0.01, 0.01).alpha(), 0);
    // Gradient: the profile colour at the top, darker (0.72 of it) at the bottom.
    EXPECT_TRUE(near(at(plain, 0.3, 0.05), kRed, 12));
    // 0.72 of (220, 30, 30) is about (158, 22, 22). The sample at 0.955 lies just above the tile's
    // bottom edge at 0.96, where the gradient has almost reached its end.
    EXPECT_TRUE(near(at(plain, 0.3, 0.955), QColor(158, 22, 22), 20)) << qPrintable(at(plain, 0.3, 0.955).name());
    // Both samples avoid the badge on the right and the banner below, so they compare the gradient
    // with itself.
    EXPECT_GT(at(plain, 0.1, 0.2).red(), at(plain, 0.1, 0.65).red());
    // Corner badge, top right, over its shadow.
    EXPECT_TRUE(near(at(plain, 0.795, 0.205), kYellow, 4));
    // Banner: black at 0.62 over the tile, left of the text.
    EXPECT_LT(at(plain, 0.09, 0.83).red(), 95);
    // With an even gradient, red is about 167 at this height, and black at 0.62 over it leaves
    // about 63. The limits 150 and 95 lie between the two.
    EXPECT_GT(at(render(512, std::nullopt), 0.09, 0.83).red(), 150); // no label, no banner
    // Banner text is white, somewhere along the banner's middle.
    bool whiteText = false;
    // Where the strokes fall depends on the font, so the whole row is searched and one white pixel
    // is enough.
    for (int x = int(0.12 * 512); x < int(0.88 * 512); ++x)
        whiteText = whiteText || near(plain.pixelColor(x, int(0.83 * 512)), Qt::white, 40);
    // The text has to be looked for, whereas the other layers have fixed places.
    EXPECT_TRUE(whiteText);

    // A photo replaces the gradient (and the emoji) but keeps badge and banner.
    const QImage photo = render(512, QStringLiteral("Work"), QStringLiteral("\U0001F98A"), solidImage(300, kGreen));
    // The photo is one flat green, so a sample clear of border, badge and banner must give exactly
    // that colour, whatever the scaling or cropping.
    EXPECT_TRUE(near(at(photo, 0.3, 0.3), kGreen, 4));
    EXPECT_TRUE(near(at(photo, 0.5, 0.5), kGreen, 4)); // no emoji in the middle
    // 0.03 is above the 0.04 inset where the plain tile begins, so this sample falls on the border
    // and not on the photo.
    EXPECT_TRUE(near(at(photo, 0.5, 0.03), kRed, 30)); // the border in the profile colour
    EXPECT_TRUE(near(at(photo, 0.795, 0.205), kYellow, 4));
    // The banner's black at 0.62 takes the photo's green from 200 to about 76.
    EXPECT_LT(at(photo, 0.09, 0.83).green(), 90);

    // Without a badge the source application's own icon sits in the corner.
    const QImage noBadge = render(512, QStringLiteral("Work"), QString(), std::nullopt, std::nullopt);
    // render() passes a blue source icon, so blue here means that the corner fell back to it.
    EXPECT_TRUE(near(at(noBadge, 0.795, 0.205), kBlue, 4));
}

TEST(CloneIcon, BannerStaysInsideTheTilesRoundedCorners)
{
    // Bottom corners, where the banner meets the tile's rounding: every pixel
    // clearly outside the rounded tile stays transparent.
    const int c = 1024;
    // At this size the rounding covers many pixels, so a banner with square corners would leave
    // plenty of marks.
    const QImage icon = render(c, QStringLiteral("Work"));
    // In pixels: inset 40.96, radius 230.4. The margin of 2 leaves out the half-covered pixels
    // along the smoothed edge.
    const double inset = 0.04 * c, radius = 0.225 * c, margin = 2;
    int outside = 0, marked = 0;
    // Starts above the corner centres, which lie at row 752.64, so the full height of both
    // roundings is covered.
    for (int y = int(0.7 * c); y < c; ++y)
        for (int x = 0; x < c; ++x) {
            // The corners end at columns 271.36 and 752.64, so this middle part has only the
            // straight edge.
            if (x > 0.3 * c && x < 0.7 * c)
                continue;
            // Picks the centre of the nearer corner's circle: column 271.36 on the left, 752.64 on
            // the right.
            const double cx = x < c / 2 ? inset + radius : c - inset - radius, cy = c - inset - radius;
            // Half a pixel is added because the distance is measured from the pixel's centre.
            const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
            // Pixel (60, 970) is about 211 left of and 218 below the left centre, so some 303
            // away. That is more than 232.4, and the pixel must be transparent.
            const bool beyondCorner = (x < inset + radius || x > c - inset - radius) && y > cy
                && std::sqrt(dx * dx + dy * dy) > radius + margin;
            // Also takes the strips beside and below the tile, where the circle test alone does
            // not reach.
            const bool beyondEdge = x < inset - margin || x > c - inset + margin || y > c - inset + margin;
            if (!beyondCorner && !beyondEdge)
                continue;
            ++outside;
            if (icon.pixelColor(x, y).alpha() != 0)
                ++marked;
        }
    // Shows that the loop did test pixels, as zero marked out of zero would prove nothing.
    EXPECT_GT(outside, 1000);
    EXPECT_EQ(marked, 0) << "pixels drawn outside the tile's rounded bottom corners";
}

TEST(CloneIcon, SmallSizesShowOnlyTheGradientTile)
{
    // Label, emoji, photo and badge are all given, so a missing layer can only be due to the size.
    for (int size : {16, 32}) {
        const QImage small = render(size, QStringLiteral("Work"), QStringLiteral("\U0001F98A"), solidImage(300, kGreen));
        EXPECT_TRUE(near(at(small, 0.795, 0.205), kRed, 40)) << size; // no badge
        // Halfway down, the gradient is at 0.86 of the profile colour, about (189, 26, 26). The
        // tolerance is wide because one pixel of a tiny icon spans a large part of the gradient.
        EXPECT_TRUE(near(at(small, 0.5, 0.5), QColor(190, 26, 26), 40)) << size; // no photo, no emoji
        EXPECT_GT(at(small, 0.09, 0.83).red(), 130) << size;                     // no banner
    }
    // The badge must be back at 64 pixels. Sizes between 32 and 64 are not tested.
    const QImage large = render(64, QStringLiteral("Work"));
    EXPECT_TRUE(near(at(large, 0.795, 0.205), kYellow, 30));
}

TEST(CloneIcon, EmojiOrInitialInTheMiddle)
{
    // The emoji is drawn in colour.
    const QImage fox = render(256, QStringLiteral("Work"), QStringLiteral("\U0001F98A"));
    bool orange = false;
    // The crop keeps the badge and the banner out of the search.
    const QImage middle = region(fox, 0.3, 0.3, 0.6, 0.6);
    for (int y = 0; y < middle.height() && !orange; ++y)
        for (int x = 0; x < middle.width() && !orange; ++x) {
            const QColor p = middle.pixelColor(x, y);
            // A window of orange tones that neither the red gradient, with green at most 30, nor
            // white or black strokes fall into.
            orange = p.red() > 200 && p.green() > 90 && p.green() < 190 && p.blue() < 90;
        }
    EXPECT_TRUE(orange);

    // The initial: first grapheme upper-cased, "?" for an empty label.
    auto centre = [](const QString& label) { return region(render(256, label), 0.1, 0.1, 0.6, 0.7); };
    // The crop is 129 by 155 pixels, so a mean of 0.3 allows a total of about 24,000 levels over
    // all channels.
    EXPECT_LT(difference(centre(QStringLiteral("été")), centre(QStringLiteral("É"))), 0.3);
    // The opposite check: without it, an initial that lost its accent, or none drawn at all, could
    // pass.
    EXPECT_GT(difference(centre(QStringLiteral("été")), centre(QStringLiteral("E"))), 1.0);
    // Here the letter and its accent are two code units, and taking the first one alone would draw
    // a bare "E".
    EXPECT_LT(difference(centre(QStringLiteral("e\u0301te")), centre(QStringLiteral("E\u0301"))), 0.3); // combining accent kept
    EXPECT_GT(difference(centre(QStringLiteral("e\u0301te")), centre(QStringLiteral("E"))), 1.0);
    // A null QString still makes the optional hold a value, so this is the empty label and not the
    // absent one.
    EXPECT_LT(difference(centre(QString()), centre(QStringLiteral("?"))), 0.3);
    // An empty label still gets its dark banner.
    EXPECT_LT(at(render(256, QString()), 0.5, 0.83).red(), 95);
}

TEST(CloneIcon, LongNicknameStaysInsideTheBanner)
{
    // Both names begin with "A", so the initial in the middle is the same and differences can come
    // from the banner text alone.
    const QImage shortOne = render(512, QStringLiteral("Ab"));
    const QImage longOne = render(512, QStringLiteral("A very long nickname that never fits in the banner at all"));
    // Nothing changes outside the banner rectangle...
    EXPECT_LT(difference(region(shortOne, 0, 0.6, 1, 0.7), region(longOne, 0, 0.6, 1, 0.7)), 0.3);
    // Compared exactly, without a margin, because no glyph edge falls in this strip.
    EXPECT_EQ(region(shortOne, 0.94, 0.7, 1, 1), region(longOne, 0.94, 0.7, 1, 1));
    // ...and the text keeps to its inset: no white beyond 0.88 of the width.
    for (int y = int(0.72 * 512); y < int(0.94 * 512); ++y)
        for (int x = int(0.885 * 512); x < int(0.94 * 512); ++x)
            ASSERT_FALSE(near(longOne.pixelColor(x, y), Qt::white, 60)) << x << "," << y;
}

// Gives each test a sandbox with a readable one-picture icon file, which tint() then rewrites in
// place.
class CloneIconFile : public ::testing::Test {
protected:
    // Must stay declared before the icon path, whose initialiser calls sandbox.root().
    Sandbox sandbox;
    QString icon = sandbox.root() + QStringLiteral("/icon.icns");
    void SetUp() override { Sandbox::writeFile(icon, icnsWith({solidImage(128, kBlue)})); }
    // Tints with a label but without emoji, photo or badge, so the source icon read from the file
    // is itself used in the drawing.
    bool tint(Error* error)
    {
        return QLRCloneBuilder::tintIconAtPath(icon, kRed, QStringLiteral("Work"), QString(), std::nullopt,
                                               std::nullopt, error);
    }
};

TEST_F(CloneIconFile, WritesAnIcnsThatQtAndIcns2pngReadBack)
{
    Error error;
    ASSERT_TRUE(tint(&error)) << qPrintable(error.message);
    // The folder of PNG files is only an intermediate step and must be gone after success. The
    // next test asks the same after a failure.
    EXPECT_FALSE(QDir(QLRCloneBuilder::iconsetDirectory()).exists());

    QImageReader reader(icon);
    // Five nominal sizes (16, 32, 128, 256, 512), each at single and double scale, make ten
    // pictures.
    ASSERT_EQ(reader.imageCount(), 10);
    QList<int> sides;
    for (int i = 0; i < reader.imageCount(); ++i) {
        ASSERT_TRUE(reader.jumpToImage(i));
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << i;
        EXPECT_EQ(image.width(), image.height());
        sides << image.width();
    }
    // Sorted because the order of entries in the file is not what is tested. Sizes such as 32 come
    // twice, once as 32 and once as 16 doubled.
    std::sort(sides.begin(), sides.end());
    EXPECT_EQ(sides, (QList<int>{16, 32, 32, 64, 128, 256, 256, 512, 512, 1024}));

    QProcess list;
    // A reader independent of Qt, which must be installed where the tests run: waitForFinished()
    // returns false when the program could not start.
    list.start(QStringLiteral("icns2png"), {QStringLiteral("-l"), icon});
    ASSERT_TRUE(list.waitForFinished());
    const QString out = QString::fromUtf8(list.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("10 elements total"))) << qPrintable(out);
    // Two pictures of the same side still need entry types of their own, which a comparison of
    // sides cannot show.
    for (const char* type : {"icp4", "icp5", "ic07", "ic08", "ic09", "ic10", "ic11", "ic12", "ic13", "ic14"})
        EXPECT_TRUE(out.contains(QStringLiteral("'%1'").arg(QLatin1String(type)))) << type;
}

TEST_F(CloneIconFile, ToolFailureKeepsTheOriginalIconAndUnreadableIconsAreDrawnWithout)
{
    // Kept to compare byte for byte: a failed packing must leave the file untouched, not merely
    // readable.
    const QByteArray original = Sandbox::readFile(icon);
    ToolsFolder tools(sandbox);
    // Fails at the packing step, after the pictures have been drawn, when the folder already
    // exists and has to be removed.
    tools.script(QStringLiteral("iconutil"), "exit 3");
    Error error;
    EXPECT_FALSE(tint(&error));
    EXPECT_EQ(error.domain, QStringLiteral("QLRCloneBuilder"));
    EXPECT_EQ(error.message, QStringLiteral("iconutil a échoué"));
    EXPECT_EQ(Sandbox::readFile(icon), original);
    EXPECT_FALSE(QDir(QLRCloneBuilder::iconsetDirectory()).exists());
    // The second half needs a working packer again.
    tools.restore(QStringLiteral("iconutil"));

    // An icon that cannot be read still gives the full set, drawn without it.
    for (const QByteArray& content : {QByteArray("not an image"), QByteArray(), QByteArray("none")}) {
        // "none" is a marker for a missing file and is never written. The file must be removed
        // explicitly, since the pass before left a valid icon there.
        if (content == "none")
            QFile::remove(icon);
        else
            Sandbox::writeFile(icon, content);
        // Success here replaces the bad content by a good icon, so each pass has to set up its own
        // input.
        EXPECT_TRUE(tint(&error)) << content.constData() << ": " << qPrintable(error.message);
        EXPECT_EQ(QImageReader(icon).imageCount(), 10) << content.constData();
    }
}

// Runs the program directly and changes one thing between calls, so each refusal has a single
// cause. The last call succeeds on the same folder, which shows that the earlier failures did not
// come from a program that cannot start.
TEST(IconutilTool, RefusesIconsetsItCannotPack)
{
    Sandbox sandbox;
    const QString iconset = sandbox.root() + QStringLiteral("/x.iconset");
    const QString tool = binaryDir() + QStringLiteral("/bin/iconutil");
    auto run = [&](const QStringList& args) { return QProcess::execute(tool, args); };
    QDir().mkpath(iconset);
    EXPECT_NE(run({QStringLiteral("--convert"), QStringLiteral("icns"), iconset}), 0); // empty
    // The name promises 16 pixels and the picture has 20.
    solidImage(20, kRed).save(iconset + QStringLiteral("/icon_16x16.png"));
    EXPECT_NE(run({QStringLiteral("--convert"), QStringLiteral("icns"), iconset}), 0); // wrong size
    // Overwrites the same file with the right size, leaving the requested format as the only fault
    // in the next call.
    solidImage(16, kRed).save(iconset + QStringLiteral("/icon_16x16.png"));
    EXPECT_NE(run({QStringLiteral("--convert"), QStringLiteral("png"), iconset}), 0);  // other format
    EXPECT_EQ(run({QStringLiteral("--convert"), QStringLiteral("icns"), iconset}), 0);
    // The result stands beside the folder and takes its name: x.iconset gives x.icns.
    EXPECT_TRUE(QFile::exists(sandbox.root() + QStringLiteral("/x.icns")));
}

TEST(Badges, EveryFamilyHasABadgeFileBesideTheProgram)
{
    for (const AppFamily& family : AppFamilies::all()) {
        // The path is absent when there is no such file, so it is asserted before being
        // dereferenced.
        const auto path = AppState::badgePath(family);
        ASSERT_TRUE(path) << qPrintable(family.id);
        EXPECT_TRUE(path->endsWith(QStringLiteral("/badge-") + family.id + QStringLiteral(".png")));
        EXPECT_EQ(QImage(*path).size(), QSize(512, 512)) << qPrintable(*path);
    }
    // A copy of a real family with another id, so the id alone decides the result.
    AppFamily unknown = AppFamilies::all().first();
    unknown.id = QStringLiteral("nothing-like-it");
    EXPECT_FALSE(AppState::badgePath(unknown));

    Sandbox sandbox;
    // Points the lookup at an empty folder, where even a known family has no badge.
    sandbox.setEnv("CORVELLE_RESOURCES_DIR", sandbox.root());
    EXPECT_FALSE(AppState::badgePath(AppFamilies::all().first()));
    // Eight pixels are enough here, as the lookup goes by file name. The 512-pixel rule above
    // concerns the badges that come with the program.
    solidImage(8, kRed).save(sandbox.root() + QStringLiteral("/badge-firefox.png"));
    EXPECT_EQ(AppState::badgePath(*AppFamilies::byId(QStringLiteral("firefox"))),
              sandbox.root() + QStringLiteral("/badge-firefox.png"));
}

TEST(IconPng, DecodesBackToTheSamePixels)
{
    // Odd sizes and every alpha level, in the painter's premultiplied format
    // (taller than one band of converted rows) and as plain RGBA.
    const struct {
        QImage::Format format;
        int width, height;
    } cases[] = {{QImage::Format_RGBA8888, 37, 23}, {QImage::Format_ARGB32_Premultiplied, 301, 41},
                 {QImage::Format_ARGB32, 5, 3}};
    for (const auto& c : cases) {
        QImage image(c.width, c.height, QImage::Format_RGBA8888);
        // The multipliers make neighbouring pixels differ in each channel, so swapped channels or
        // shifted rows would show.
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixelColor(x, y, QColor((x * 7) % 256, (y * 11) % 256, (x * y) % 256, (x * 13 + y) % 256));
        // Converting to the premultiplied format rounds colours and loses them at alpha 0. The
        // expected picture is therefore the converted one, not the one first painted.
        image = image.convertToFormat(c.format);
        const QImage back = QImage::fromData(encodeIconPng(image), "PNG").convertToFormat(QImage::Format_RGBA8888);
        EXPECT_EQ(back, image.convertToFormat(QImage::Format_RGBA8888)) << c.format;
    }
    // A null image gives empty bytes, which callers can test for.
    EXPECT_TRUE(encodeIconPng(QImage()).isEmpty());
}

TEST(IconPng, BandsMakeTheSameFileAsOneDeflateOverTheWholeImage)
{
    // The encoder converts, filters and deflates a few rows at a time; the
    // file must be the one a single pass over the whole image gives.
    const auto wholeImage = [](const QImage& image) {
        const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
        // Four bytes per pixel: red, green, blue, alpha.
        const qsizetype rowBytes = qsizetype(rgba.width()) * 4;
        QByteArray filtered;
        for (int y = 0; y < rgba.height(); ++y) {
            const auto* row = reinterpret_cast<const quint8*>(rgba.constScanLine(y));
            // Each PNG row starts with its filter number. 1 is "Sub", which stores differences
            // from the pixel to the left.
            filtered.append(char(1));
            // Four bytes back is the same channel of the previous pixel, and the first pixel
            // subtracts 0. Results wrap modulo 256: 7 after 10 is stored as 253.
            for (qsizetype i = 0; i < rowBytes; ++i)
                filtered.append(char(quint8(row[i] - (i >= 4 ? row[i - 4] : 0))));
        }
        // qCompress() puts a four-byte length before the zlib stream, and PNG data does not have
        // it. The level must be the encoder's own, since the compressed bytes are compared.
        return qCompress(filtered, 3).mid(4);
    };
    // Returns the data of the first IDAT chunk, so the encoder has to put all its data in a single
    // one for the comparison to hold.
    const auto idatOf = [](const QByteArray& png) {
        const qsizetype at = png.indexOf("IDAT");
        // A PNG chunk is a big-endian length, a four-letter type, then the data, so the length
        // stands just before the type.
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at - 4);
        return png.mid(at + 4, length);
    };
    for (const QSize size : {QSize(1, 1), QSize(300, 47), QSize(129, 16), QSize(64, 200)}) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        // A fixed seed gives the same picture on each run.
        quint32 seed = 12345;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                // Unsigned arithmetic wraps at 2^32, which is defined behaviour. The noise keeps
                // the data from compressing to almost nothing.
                seed = seed * 1103515245u + 12345u;
                // One pixel in five gets an alpha from the noise and the others are opaque.
                const int alpha = (x + y) % 5 == 0 ? int(seed >> 24) : 255;
                image.setPixelColor(x, y, QColor(x % 256, (y * 3) % 256, int(seed >> 16) % 256, alpha));
            }
        EXPECT_EQ(idatOf(encodeIconPng(image)), wholeImage(image)) << size.width() << "x" << size.height();
        // Equal data does not check the header or the checksums, so the file is decoded as well.
        const QImage back = QImage::fromData(encodeIconPng(image), "PNG");
        EXPECT_EQ(back.convertToFormat(QImage::Format_ARGB32), image.convertToFormat(QImage::Format_ARGB32));
    }
}

TEST(IconPng, RowsGivenInBandsMakeTheSameFileAsTheWholeImage)
{
    QImage image(37, 45, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor((x * 7) % 256, (y * 11) % 256, (x * y) % 256, (x * 13 + y) % 256));
    const QByteArray whole = encodeIconPng(image);
    // Bands of one row, of a size that divides nothing, and larger than the picture.
    for (const int rows : {1, 7, 16, 100}) {
        // The encoder asks for rows from a given one on, and the callback decides how many to
        // return. With 16 rows, the 45-row picture comes as 16, 16 and 13. Without std::min the
        // last copy would run past the bottom and add transparent rows.
        const QByteArray banded = encodeIconPng(image.width(), image.height(), [&](int first) {
            return image.copy(0, first, image.width(), std::min(rows, image.height() - first));
        });
        EXPECT_EQ(banded, whole) << rows;
    }
    // A band of the wrong width, or none at all, gives no file.
    EXPECT_TRUE(encodeIconPng(37, 45, [&](int first) { return image.copy(0, first, 36, 10); }).isEmpty());
    EXPECT_TRUE(encodeIconPng(37, 45, [](int) { return QImage(); }).isEmpty());
}

TEST(CloneIcon, LargeBitmapsPaintedInBandsMatchTheWholePicture)
{
    // Every layer crosses a band edge at 1024 pixels (bands of 128 rows).
    const QImage photo = solidImage(300, kGreen);
    // Label with initial, emoji without banner, and photo with banner: together they paint each
    // kind of layer across band edges.
    for (const auto& [label, emoji, withPhoto] :
         {std::tuple{std::optional<QString>(QStringLiteral("Travail")), QString(), false},
          std::tuple{std::optional<QString>(), QStringLiteral("🚀"), false},
          std::tuple{std::optional<QString>(QStringLiteral("Perso")), QString(), true}}) {
        const auto photoArg = withPhoto ? std::optional<QImage>(photo) : std::nullopt;
        // The two calls take the same arguments, so the way of painting is the only difference.
        const QImage whole = QLRCloneBuilder::tintedRepFromImage(solidImage(256, kBlue), 1024, kRed, label, emoji,
                                                                 photoArg, solidImage(64, kYellow));
        const QByteArray png = QLRCloneBuilder::tintedRepPng(solidImage(256, kBlue), 1024, kRed, label, emoji,
                                                             photoArg, solidImage(64, kYellow));
        const QImage banded = QImage::fromData(png, "PNG");
        ASSERT_EQ(banded.size(), QSize(1024, 1024));
        // Gradient steps and edge coverage are computed from where the band
        // starts, so a few levels may differ; a misplaced band differs by far more.
        const QImage a = banded.convertToFormat(QImage::Format_ARGB32), b = whole.convertToFormat(QImage::Format_ARGB32);
        // The mean alone is not enough: one row wrong by 50 in each channel adds only about 0.05
        // to it, below the 0.1 limit, but shows up here.
        int largest = 0;
        for (int y = 0; y < 1024; ++y)
            for (int x = 0; x < 1024; ++x) {
                const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
                largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            }
        const std::string what = label ? label->toStdString() : "emoji";
        EXPECT_LE(largest, 32) << what;
        EXPECT_LT(difference(a, b), 0.1) << what;
    }
}

/*
 * Renders the small menu images and checks single pixels for shape, colour and size. The
 * thumbnails are asked for at scale 1.0, so one point is one pixel and the column numbers can be
 * worked out by hand. The menu bar icon takes no scale, so its size is checked in points.
 */
#include "menubar/MenuBarVignette.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {
int alphaAt(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y).alpha();
}
} // namespace

TEST(MenuBarVignette, ColourDotInsetDependsOnTheSide)
{
    // 16 points: inset 2, so the second pixel column is still empty; 12 points: inset 1, it is covered.
    const QImage big = MenuBarVignette::pastille(Qt::blue, 16, 1.0);
    const QImage small = MenuBarVignette::pastille(Qt::blue, 12, 1.0);
    ASSERT_EQ(big.size(), QSize(16, 16));
    ASSERT_EQ(small.size(), QSize(12, 12));
    // The inset applies on both sides: the dot covers columns 2 to 13 of 16, and 1 to 10 of 12.
    // Edge pixels are only required to be more than half opaque, as smoothing may leave them
    // partly covered.
    EXPECT_EQ(alphaAt(big, 1, 8), 0);
    EXPECT_GT(alphaAt(big, 2, 8), 128);
    EXPECT_EQ(alphaAt(big, 14, 8), 0);
    EXPECT_EQ(alphaAt(small, 0, 6), 0);
    EXPECT_GT(alphaAt(small, 1, 6), 128);
    EXPECT_GT(alphaAt(small, 10, 6), 128);
    EXPECT_EQ(alphaAt(small, 11, 6), 0);
    EXPECT_EQ(big.pixelColor(8, 8), QColor(Qt::blue));
    EXPECT_EQ(alphaAt(big, 0, 0), 0);
}

TEST(MenuBarVignette, PhotoShowsItsCentredSquareInACircle)
{
    // 3:2, red and blue bands outside the centred square, green inside it.
    QImage photo(300, 200, QImage::Format_RGB32);
    {
        // The block ends the painter before the photo is read.
        QPainter p(&photo);
        p.fillRect(0, 0, 50, 200, Qt::red);
        p.fillRect(50, 0, 200, 200, Qt::green);
        p.fillRect(250, 0, 50, 200, Qt::blue);
    }
    for (qreal side : {12.0, 16.0}) {
        const QImage round = MenuBarVignette::ronde(photo, side, 1.0);
        const int s = int(side);
        ASSERT_EQ(round.size(), QSize(s, s));
        EXPECT_EQ(alphaAt(round, 0, 0), 0) << "corners lie outside the circle";
        EXPECT_EQ(alphaAt(round, s - 1, s - 1), 0);
        // The outer samples tell cropping from squeezing: were the full width scaled down to 16,
        // column 1 would fall near x = 28 of the photo, in the red band.
        for (int x : {1, s / 2, s - 2}) {
            const QColor c = round.pixelColor(x, s / 2);
            EXPECT_GT(c.green(), 200) << side << " at " << x;
            EXPECT_LT(c.red() + c.blue(), 40) << side << " at " << x;
        }
    }
}

TEST(MenuBarVignette, SymbolUsesTheTintAndSizeMinusThree)
{
    const QImage known = MenuBarVignette::symbole(QStringLiteral("stop.fill"), Qt::red, 16, 1.0);
    const QImage unknown = MenuBarVignette::symbole(QStringLiteral("no.such.symbol"), Qt::red, 16, 1.0);
    ASSERT_EQ(known.size(), QSize(16, 16));
    ASSERT_EQ(unknown.size(), QSize(16, 16));
    int inked = 0;
    // Both start outside the image, so the first inked pixel sets them.
    int minX = 16;
    int maxX = -1;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            EXPECT_EQ(alphaAt(unknown, x, y), 0);
            if (alphaAt(known, x, y) > 128) {
                ++inked;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                EXPECT_EQ(known.pixelColor(x, y).red(), 255);
            }
        }
    EXPECT_GT(inked, 40);
    // The glyph fits the 13-point box centred in the 16-point square.
    EXPECT_GE(minX, 1);
    // 16 - 3 = 13 leaves 1.5 points on each side, so ink may reach columns 1 and 14 but not 0 or
    // 15.
    EXPECT_LE(maxX, 14);
}

TEST(CorvelleMenuBarIcon, RenderedOnceAt18Points)
{
    const QImage& first = CorvelleMenuBarIcon::image();
    const QImage& again = CorvelleMenuBarIcon::image();
    // Equal addresses show that both calls return the same stored image.
    EXPECT_EQ(&first, &again);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.deviceIndependentSize().toSize(), QSize(18, 18));
    const int mid = first.width() / 2;
    EXPECT_EQ(first.pixelColor(mid, first.height() - 2).alpha(), 255);
    EXPECT_EQ(first.pixelColor(0, 0).alpha(), 0) << "rounded corners";
}

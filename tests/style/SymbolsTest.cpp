/*
 * Checks that the names in the symbol table and those used by the browser families can be drawn,
 * and that unknown names give blank pictures. Drawn symbols are judged by counting their solid
 * pixels and comparing the opaque ones with the tint.
 */
#include "model/AppFamily.h"
#include "style/Symbols.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

struct Ink {
    int pixels = 0;
    // Stays true for a blank image, which is why the pixel count is checked as well.
    bool onlyTint = true;
};

Ink inkOf(const QImage& image, const QColor& tint)
{
    Ink ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.alpha() < 200)
                continue;
            ++ink.pixels;
            // Only fully opaque pixels are compared, as those at soft edges lose colour precision.
            // A difference of 2 per channel is allowed for rounding.
            if (c.alpha() == 255 && (std::abs(c.red() - tint.red()) > 2 || std::abs(c.green() - tint.green()) > 2 || std::abs(c.blue() - tint.blue()) > 2))
                ink.onlyTint = false;
        }
    return ink;
}

} // namespace

TEST(Symbols, EveryNameOfTheTableDrawsInItsTint)
{
    const QColor tint(200, 30, 90);
    for (auto it = Symbols::table().cbegin(); it != Symbols::table().cend(); ++it) {
        ASSERT_TRUE(Symbols::exists(it.key())) << it.key().toStdString() << " → " << it.value().toStdString();
        const QImage image = Symbols::image(it.key(), tint, 24, 21, 1.0);
        EXPECT_EQ(image.size(), QSize(24, 24));
        const Ink ink = inkOf(image, tint);
        EXPECT_GT(ink.pixels, 10) << it.key().toStdString();
        EXPECT_TRUE(ink.onlyTint) << it.key().toStdString();
    }
}

TEST(Symbols, EveryFamilySymbolIsKnown)
{
    for (const AppFamily& family : AppFamilies::all())
        EXPECT_TRUE(Symbols::exists(family.symbol)) << family.id.toStdString() << ": " << family.symbol.toStdString();
}

TEST(Symbols, UnknownNamesGiveAnEmptyImageOfTheSize)
{
    for (const char* name : {"", "no.such.symbol", "person.fill.nope"}) {
        EXPECT_FALSE(Symbols::exists(QString::fromLatin1(name)));
        const QImage image = Symbols::image(QString::fromLatin1(name), Qt::red, 16, 13, 2.0);
        // The size is given before scaling: 16 at a scale of 2.0 makes 32 pixels a side.
        EXPECT_EQ(image.size(), QSize(32, 32));
        EXPECT_EQ(inkOf(image, Qt::red).pixels, 0);
        EXPECT_TRUE(Symbols::icon(QString::fromLatin1(name), Qt::red).isNull());
    }
}

/*
 * Checks that theme fonts keep fractional sizes, both in the size read back and in the measured
 * text, and that rounded text resolves to the expected installed family. The family test is
 * skipped where that font is missing.
 */
#include "style/Theme.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <gtest/gtest.h>

TEST(ThemeFont, FractionalSizesKeepTheirFraction)
{
    for (const qreal size : {10.5, 12.5, 14.5, 19.0}) {
        const QFont font = Theme::font(size, QFont::Bold, true);
        EXPECT_DOUBLE_EQ(Theme::fontSize(font), size);
    }
    // Points are laid out as device-independent pixels; painted text at 12.5
    // measures between 12 and 13 (Qt's own engines would round it to 13).
    const QString sample(60, QLatin1Char('m'));
    // Sixty letters magnify a half-pixel step: were 12.5 rounded to 12 or 13, one of the two
    // differences below would shrink to nothing.
    const auto width = [&](qreal size) { return Theme::textWidth(Theme::font(size, QFont::Bold, true), sample); };
    EXPECT_LT(width(12), width(12.5) - 10);
    EXPECT_LT(width(12.5), width(13) - 10);
    EXPECT_NEAR(width(12.5) / width(13), 12.5 / 13, 0.01);
}

TEST(ThemeFont, RoundedTextUsesTheInstalledRoundedFamilyAtEachWeight)
{
    if (!QFontDatabase::families().contains(QStringLiteral("Quicksand")))
        GTEST_SKIP() << "fonts-quicksand is not installed (scripts/install-deps.sh installs it)";
    EXPECT_EQ(QFontInfo(Theme::font(14.5, QFont::Bold, true)).family(), QStringLiteral("Quicksand"));
    EXPECT_EQ(QFontInfo(Theme::font(14.5, QFont::Bold, true)).weight(), QFont::Bold);
    EXPECT_EQ(QFontInfo(Theme::font(11, QFont::DemiBold, true)).family(), QStringLiteral("Quicksand"));
    // At this weight the font is found under a family name of its own.
    EXPECT_EQ(QFontInfo(Theme::font(10.5, QFont::Medium, true)).family(), QStringLiteral("Quicksand Medium"));
    EXPECT_NE(QFontInfo(Theme::font(13, QFont::Normal, false)).family(), QStringLiteral("Quicksand"));
}

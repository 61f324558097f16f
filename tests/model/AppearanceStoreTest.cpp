/*
 * Checks how a profile's colour, emoji, nickname and photo are stored and read back. The first
 * three are entries in settings dictionaries, while a photo is a PNG file whose name is derived
 * from the same storage key. Setting a value to nothing removes it. pngSquare() prepares the photo
 * data that setPhotoData() then writes.
 */
#include "clones/PngSquare.h"
#include "model/QLRProfileColors.h"
#include "platform/UserDefaults.h"
#include "support/Sandbox.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

TEST(AppearanceStore, HexReadsAndWrites)
{
    struct Case { const char* stored; std::optional<QRgb> expected; };
    // One leading "#" is optional, then exactly six hex digits in either case. "#-12345" has the
    // right length, and a number parser that accepts signs would let it through, so it must be
    // refused explicitly.
    const Case cases[] = {
        {"#FF8000", qRgb(0xff, 0x80, 0x00)},
        {"#ff8000", qRgb(0xff, 0x80, 0x00)},
        {"ff8000", qRgb(0xff, 0x80, 0x00)},
        {"#F80", std::nullopt},
        {"#FF8000FF", std::nullopt},
        {"#FFF0", std::nullopt},
        {"##FF8000", std::nullopt},
        {"#GG8000", std::nullopt},
        {"#-12345", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto color = QLRProfileColors::colorFromHex(QString::fromLatin1(c.stored));
        // Stops on a mismatch, so that expected is not dereferenced below when it holds nothing.
        ASSERT_EQ(color.has_value(), c.expected.has_value()) << c.stored;
        if (color)
            EXPECT_EQ(color->rgb(), *c.expected) << c.stored;
    }
    // Half of 255 is 127.5, which must come out as 80 (128) and not 7F. An invalid colour has no
    // text at all.
    EXPECT_EQ(QLRProfileColors::hexForColor(QColor::fromRgbF(1.0f, 0.5f, 0.0f)), QStringLiteral("#FF8000"));
    EXPECT_EQ(QLRProfileColors::hexForColor(QColor(0x12, 0xab, 0xef)), QStringLiteral("#12ABEF"));
    EXPECT_FALSE(QLRProfileColors::hexForColor(QColor()));
}

TEST(AppearanceStore, EntriesAreKeptPerStorageKeyAndTrimmed)
{
    Sandbox sandbox;
    // Both keys end in the same profile name, but the family prefix keeps their entries apart.
    QLRProfileColors::setColor(QColor(0x11, 0x22, 0x33), QStringLiteral("work"));
    QLRProfileColors::setColor(QColor(0xaa, 0xbb, 0xcc), QStringLiteral("librewolf/work"));
    EXPECT_EQ(QLRProfileColors::colorForProfile(QStringLiteral("work"))->rgb(), qRgb(0x11, 0x22, 0x33));
    EXPECT_EQ(QLRProfileColors::colorForProfile(QStringLiteral("librewolf/work"))->rgb(), qRgb(0xaa, 0xbb, 0xcc));
    EXPECT_EQ(platform::UserDefaults::standard().dictionary(QStringLiteral("profileColors"))->value(QStringLiteral("work")),
              QStringLiteral("#112233"));

    QLRProfileColors::setEmoji(QStringLiteral(" \t🦊 "), QStringLiteral("work"));
    EXPECT_EQ(QLRProfileColors::emojiForProfile(QStringLiteral("work")), QStringLiteral("🦊"));
    // Only spaces: nothing is left after trimming, so the earlier emoji is removed instead of a
    // blank being stored.
    QLRProfileColors::setEmoji(QStringLiteral("   "), QStringLiteral("work"));
    EXPECT_FALSE(QLRProfileColors::emojiForProfile(QStringLiteral("work")));
    QLRProfileColors::setPseudo(QStringLiteral("  Boulot "), QStringLiteral("work"));
    EXPECT_EQ(QLRProfileColors::pseudoForProfile(QStringLiteral("work")), QStringLiteral("Boulot"));

    QLRProfileColors::setColor(std::nullopt, QStringLiteral("work"));
    EXPECT_FALSE(QLRProfileColors::colorForProfile(QStringLiteral("work")));
    EXPECT_TRUE(QLRProfileColors::colorForProfile(QStringLiteral("librewolf/work")));

    // A stored value that is not a colour reads as none; no key, no entry.
    platform::UserDefaults::standard().setValue(QStringLiteral("profileColors"),
                                                QVariantMap{{QStringLiteral("x"), QStringLiteral("red")}, {QStringLiteral("y"), 42}});
    EXPECT_FALSE(QLRProfileColors::colorForProfile(QStringLiteral("x")));
    EXPECT_FALSE(QLRProfileColors::colorForProfile(QStringLiteral("y")));
    QLRProfileColors::setEmoji(QStringLiteral("🦊"), QString());
    EXPECT_FALSE(platform::UserDefaults::standard().dictionary(QStringLiteral("profileEmojis"))->contains(QString()));
}

TEST(AppearanceStore, PhotosAreSquarePngsNamedFromTheKey)
{
    Sandbox sandbox;
    // "/" and ":" both become "-", so the key gives a single file name and no subfolder.
    const QString path = QLRProfileColors::photoPathForProfile(QStringLiteral("brave/Work:1"));
    EXPECT_EQ(path, sandbox.applicationSupport() + QStringLiteral("/Corvelle/avatars/brave-Work-1.png"));

    // A wide image: the centred square is kept (left and right thirds cut off).
    QImage wide(300, 100, QImage::Format_RGB32);
    wide.fill(Qt::red);
    for (int y = 0; y < 100; ++y)
        for (int x = 100; x < 200; ++x)
            wide.setPixel(x, y, qRgb(0, 0, 255));
    const auto png = pngSquare(wide, 512);
    ASSERT_TRUE(png);
    QLRProfileColors::setPhotoData(*png, QStringLiteral("brave/Work:1"));
    ASSERT_TRUE(QLRProfileColors::hasPhotoForProfile(QStringLiteral("brave/Work:1")));
    const QImage back(path);
    EXPECT_EQ(back.size(), QSize(512, 512));
    EXPECT_TRUE(back.hasAlphaChannel());
    // Column 5 of 512 would fall near x = 3 if the whole width had been scaled, and be red. Blue
    // at both edges shows that only columns 100 to 199 were kept.
    EXPECT_EQ(back.pixel(5, 256), qRgb(0, 0, 255));
    EXPECT_EQ(back.pixel(506, 256), qRgb(0, 0, 255));

    // No data means the file itself is deleted.
    QLRProfileColors::setPhotoData(std::nullopt, QStringLiteral("brave/Work:1"));
    EXPECT_FALSE(QFile::exists(path));
    // A null image yields no PNG data, so callers must check the result before using it.
    EXPECT_FALSE(pngSquare(QImage(), 512));
}

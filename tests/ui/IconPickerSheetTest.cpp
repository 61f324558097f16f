/*
 * Checks the icon picker sheet and the two sources of its pictures, the drawn avatars and the
 * built-in photographs. cells() returns the cells of the tab on show, so a test switches tab first
 * and then clicks. A pick is observed as a signal, with text for an emoji and an image for an
 * avatar or photograph, and the sheet then closes. The last tests call the picture sources
 * directly, including with a symbol and entries that must be refused.
 */
#include "i18n/LocaleStore.h"
#include "i18n/Tr.h"
#include "style/Buttons.h"
#include "style/CircleIconButton.h"
#include "support/Sandbox.h"
#include "ui/AvatarFactory.h"
#include "ui/AvatarPhotoLibrary.h"
#include "ui/IconPickerSheet.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The sandbox is declared first so that it exists before the locale store is built and is still
// there when the store is destroyed. The language is fixed to English, so results do not depend on
// the system's.
struct PickerWorld {
    Sandbox sandbox;
    LocaleStore locale;
    PickerWorld() { locale.setLanguage(Language::en); }
};

// Collects the names of all cells marked as current. A cell without that property counts as
// unmarked, and a list is returned so that two marked cells would be noticed.
QStringList currentCells(IconPickerSheet& sheet)
{
    QStringList out;
    for (QAbstractButton* cell : sheet.cells())
        if (cell->property("current").toBool())
            out << cell->accessibleName();
    return out;
}

// Produces a small but complete JPEG in memory, for entries that are meant to decode.
QByteArray jpegBytes(QColor color)
{
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

} // namespace

TEST(IconPickerSheet, TablesHoldTheFortyEmojisAndThirtyAvatarsInOrder)
{
    const QStringList& emojis = IconPickerSheet::emojis();
    ASSERT_EQ(emojis.size(), 40);
    EXPECT_EQ(emojis.first(), QStringLiteral("😀"));
    EXPECT_EQ(emojis.last(), QStringLiteral("💚"));
    EXPECT_EQ(emojis.indexOf(QStringLiteral("🐼")), 11);
    // High voltage, star, sun, football and heart carry the emoji presentation selector.
    for (const QString& e : {QStringLiteral("⚡"), QStringLiteral("⭐"), QStringLiteral("☀"), QStringLiteral("⚽"), QStringLiteral("❤")})
        EXPECT_TRUE(emojis.contains(e + QChar(0xFE0F))) << e.toStdString();
    // A set drops duplicates, so an equal size proves that the forty entries are all different.
    EXPECT_EQ(QSet<QString>(emojis.begin(), emojis.end()).size(), 40);

    const auto& avatars = IconPickerSheet::avatars();
    ASSERT_EQ(avatars.size(), 30);
    EXPECT_EQ(avatars.first().first, QStringLiteral("person.fill"));
    EXPECT_EQ(avatars[11].first, QStringLiteral("pawprint.fill"));
    EXPECT_EQ(avatars.last().first, QStringLiteral("flag.fill"));
    // An unknown symbol yields no image, so a misspelt name in the table fails here. The small
    // size keeps the thirty renderings cheap.
    for (const auto& [symbol, color] : avatars)
        EXPECT_TRUE(AvatarFactory::image(symbol, color, 16).has_value()) << symbol.toStdString();
}

TEST(IconPickerSheet, HighlightsTheCurrentEmojiOnly)
{
    PickerWorld world;
    IconPickerSheet panda(world.locale, QStringLiteral("🐼"));
    EXPECT_EQ(currentCells(panda), QStringList{QStringLiteral("🐼")});
    // An empty text means no emoji is chosen: all forty cells are offered and none is marked.
    IconPickerSheet none(world.locale, QString());
    EXPECT_TRUE(currentCells(none).isEmpty());
    EXPECT_EQ(none.cells().size(), 40);
}

TEST(IconPickerSheet, PickingAnEmojiOrNoEmojiReportsTheTextAndCloses)
{
    PickerWorld world;
    // The empty optional stands for the button that removes the emoji. A new sheet is built for
    // each pick because picking closes it.
    for (const std::optional<QString>& pick : {std::optional<QString>(QStringLiteral("🦊")), std::optional<QString>()}) {
        IconPickerSheet sheet(world.locale, QStringLiteral("🐼"));
        QSignalSpy emojis(&sheet, &IconPickerSheet::emojiPicked);
        QSignalSpy avatars(&sheet, &IconPickerSheet::avatarPicked);
        sheet.show();
        if (pick) {
            for (QAbstractButton* cell : sheet.cells())
                if (cell->accessibleName() == *pick)
                    cell->click();
        } else {
            sheet.clearEmojiButton()->click();
        }
        // Exactly one signal is required before its argument is read, since first() needs a
        // non-empty list.
        ASSERT_EQ(emojis.size(), 1);
        // Removing the emoji uses the same signal as choosing one, with an empty text as its
        // value.
        EXPECT_EQ(emojis.first().first().toString(), pick.value_or(QString()));
        EXPECT_TRUE(avatars.isEmpty());
        EXPECT_FALSE(sheet.isVisible());
    }
}

TEST(IconPickerSheet, PickingAnAvatarReportsItsRenderedImageNotAnEmoji)
{
    PickerWorld world;
    IconPickerSheet sheet(world.locale, QStringLiteral("🐼"));
    QSignalSpy emojis(&sheet, &IconPickerSheet::emojiPicked);
    QSignalSpy avatars(&sheet, &IconPickerSheet::avatarPicked);
    sheet.show();
    sheet.tabButton(1)->click();
    EXPECT_EQ(sheet.tab(), 1);
    // Fetched after the tab change; before it, the list would hold the emoji cells.
    const QList<QAbstractButton*> cells = sheet.cells();
    ASSERT_EQ(cells.size(), 30);
    cells[2]->click(); // star.fill, yellow
    ASSERT_EQ(avatars.size(), 1);
    const QImage image = avatars.first().first().value<QImage>();
    EXPECT_EQ(image.size(), QSize(512, 512));
    // Rendered again without a size, which gives the default 512 by 512, and compared pixel for
    // pixel with the picked image.
    EXPECT_EQ(image, *AvatarFactory::image(QStringLiteral("star.fill"), IconPickerSheet::avatars()[2].second));
    EXPECT_TRUE(emojis.isEmpty());
    EXPECT_FALSE(sheet.isVisible());
}

TEST(IconPickerSheet, AnyOtherTabShowsTheBuiltInPhotographs)
{
    PickerWorld world;
    IconPickerSheet sheet(world.locale, QString());
    QSignalSpy avatars(&sheet, &IconPickerSheet::avatarPicked);
    sheet.show();
    // There is no tab 7: an index other than the first two falls to the photographs, whose button
    // at index 2 becomes checked.
    sheet.setTab(7);
    EXPECT_TRUE(sheet.tabButton(2)->isChecked());
    const QList<QAbstractButton*> cells = sheet.cells();
    ASSERT_EQ(cells.size(), 12);
    EXPECT_EQ(cells.first()->accessibleName(), QStringLiteral("work"));
    cells.last()->click();
    ASSERT_EQ(avatars.size(), 1);
    // Photographs are reported at their own 192 by 192 size, not at the 512 of the drawn avatars.
    EXPECT_EQ(avatars.first().first().value<QImage>().size(), QSize(192, 192));
}

TEST(IconPickerSheet, TextsFollowTheLanguage)
{
    PickerWorld world;
    IconPickerSheet sheet(world.locale, QString());
    // Changed after the sheet was built, so the texts must be updated in place and not just read
    // at construction.
    world.locale.setLanguage(Language::de);
    EXPECT_EQ(sheet.windowTitle(), Tr::chooseIcon.de);
    EXPECT_EQ(sheet.tabButton(0)->text(), Tr::tabEmojis.de);
    EXPECT_EQ(sheet.tabButton(1)->text(), Tr::tabAvatars.de);
    EXPECT_EQ(sheet.tabButton(2)->text(), Tr::tabImages.de);
    EXPECT_EQ(sheet.clearEmojiButton()->text(), Tr::clearEmoji.de);
    EXPECT_EQ(sheet.closeButton()->accessibleName(), sheet.closeButton()->toolTip());
}

TEST(AvatarFactory, RendersTheSymbolWhiteOnAFadingSquare)
{
    const auto image = AvatarFactory::image(QStringLiteral("person.fill"), QColor(0, 0, 255));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->size(), QSize(512, 512));
    // Samples one pixel in from two opposite corners, where the background should have faded from
    // about 0.95 opacity to about 0.6.
    const QColor topLeft = image->pixelColor(1, 1);
    const QColor bottomRight = image->pixelColor(510, 510);
    EXPECT_NEAR(topLeft.alphaF(), 0.95, 0.02);
    EXPECT_NEAR(bottomRight.alphaF(), 0.6, 0.02);
    EXPECT_EQ(topLeft.blue(), 255);
    // The figure, white, covers a good part of the middle and nothing near the edges.
    int white = 0;
    // Covers the central square of 224 pixels, from 144 to 367, with 144 left on either side. Only
    // pure opaque white counts, so blended edge pixels are ignored. More than a fifth of the 50176
    // pixels, that is over 10035, must be white.
    for (int y = 144; y < 368; ++y)
        for (int x = 144; x < 368; ++x)
            white += image->pixelColor(x, y) == QColor(Qt::white);
    EXPECT_GT(white, 224 * 224 / 5);
    EXPECT_NE(image->pixelColor(20, 256), QColor(Qt::white));
    EXPECT_FALSE(AvatarFactory::image(QStringLiteral("no.such.symbol"), Qt::red));
}

TEST(AvatarPhotoLibrary, TwelvePhotographsAndDamagedEntriesAreSkipped)
{
    const QList<AvatarPhotoLibrary::Photo>& photos = AvatarPhotoLibrary::decoded();
    QStringList keys;
    for (const auto& [key, image] : photos) {
        keys << key;
        EXPECT_EQ(image.size(), QSize(192, 192)) << key.toStdString();
    }
    EXPECT_EQ(keys, (QStringList{"work", "warmth", "forest", "sea", "mountain", "tea", "bike", "animal", "travel",
                                 "camera", "cars", "city"}));

    const QByteArray good = jpegBytes(Qt::red);
    // A real photograph is needed for the shortened entry: three quarters of it still has a valid
    // header, so only a decoder that insists on the complete image refuses it.
    const QByteArray whole = AvatarPhotoLibrary::photos().first().second;
    const QList<AvatarPhotoLibrary::Entry> entries = {
        {QStringLiteral("good"), good},
        {QStringLiteral("not an image"), QByteArray("hello, world")},
        {QStringLiteral("cut short"), whole.left(whole.size() * 3 / 4)},
        {QStringLiteral("empty"), QByteArray()},
        {QStringLiteral("also good"), jpegBytes(Qt::blue)},
    };
    const QList<AvatarPhotoLibrary::Photo> decoded = AvatarPhotoLibrary::decode(entries);
    // The valid entries stand at both ends, which shows that a damaged one is skipped without
    // ending the work and that the order is kept.
    ASSERT_EQ(decoded.size(), 2);
    EXPECT_EQ(decoded[0].first, QStringLiteral("good"));
    EXPECT_EQ(decoded[1].first, QStringLiteral("also good"));
}

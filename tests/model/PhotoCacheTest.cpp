#include "model/PhotoCache.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace {

QString writePhoto(const QString& path, QRgb color, int side = 64)
{
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(color);
    // Written aside and renamed into place, as the program writes photos.
    const QString aside = path + QStringLiteral(".new");
    EXPECT_TRUE(image.save(aside, "PNG"));
    QFile::remove(path);
    EXPECT_TRUE(QFile::rename(aside, path));
    return path;
}

PhotoCache::Settled always(bool value)
{
    return [value](const platform::FileVersion&) { return value; };
}

} // namespace

TEST(PhotoCache, KeepsOneDecodedPictureUntilTheFileChanges)
{
    Sandbox sandbox;
    PhotoCache cache(PhotoCache::kDefaultBudget, always(true));
    const QString path = writePhoto(sandbox.root() + QStringLiteral("/a.png"), qRgb(255, 0, 0));

    const auto first = cache.photo(path);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->pixel(3, 3), qRgb(255, 0, 0));
    // The same picture again, not a new decoding: one shared image.
    const auto second = cache.photo(path);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->cacheKey(), first->cacheKey());
    EXPECT_EQ(cache.count(), 1);

    // Replaced on disk by someone else: the new picture, not the kept one.
    writePhoto(path, qRgb(0, 0, 255), 32);
    const auto replaced = cache.photo(path);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->size(), QSize(32, 32));
    EXPECT_EQ(replaced->pixel(3, 3), qRgb(0, 0, 255));

    // Removed: no photo, and nothing kept for it.
    QFile::remove(path);
    EXPECT_FALSE(cache.photo(path));
    EXPECT_EQ(cache.count(), 0);
    EXPECT_EQ(cache.bytes(), 0);
}

TEST(PhotoCache, AFileJustWrittenOrForgottenIsReadAgain)
{
    Sandbox sandbox;
    const QString path = writePhoto(sandbox.root() + QStringLiteral("/a.png"), qRgb(255, 0, 0));

    // A version that proves nothing yet is decoded but not kept.
    PhotoCache fresh(PhotoCache::kDefaultBudget, always(false));
    const auto one = fresh.photo(path);
    const auto two = fresh.photo(path);
    ASSERT_TRUE(one && two);
    EXPECT_NE(one->cacheKey(), two->cacheKey());
    EXPECT_EQ(fresh.count(), 0);

    PhotoCache cache(PhotoCache::kDefaultBudget, always(true));
    const auto kept = cache.photo(path);
    cache.forget(path);
    EXPECT_EQ(cache.count(), 0);
    EXPECT_NE(cache.photo(path)->cacheKey(), kept->cacheKey());

    // Not a picture: none, and nothing kept.
    Sandbox::writeFile(sandbox.root() + QStringLiteral("/b.png"), "not a png");
    EXPECT_FALSE(cache.photo(sandbox.root() + QStringLiteral("/b.png")));
    EXPECT_FALSE(cache.photo(sandbox.root() + QStringLiteral("/missing.png")));
    EXPECT_EQ(cache.count(), 1);
}

TEST(PhotoCache, DropsTheLeastRecentlyUsedBeyondItsBudget)
{
    Sandbox sandbox;
    const qint64 one = QImage(64, 64, QImage::Format_ARGB32).sizeInBytes();
    PhotoCache cache(2 * one, always(true));
    const QString a = writePhoto(sandbox.root() + QStringLiteral("/a.png"), qRgb(255, 0, 0));
    const QString b = writePhoto(sandbox.root() + QStringLiteral("/b.png"), qRgb(0, 255, 0));
    const QString c = writePhoto(sandbox.root() + QStringLiteral("/c.png"), qRgb(0, 0, 255));

    const qint64 keyA = cache.photo(a)->cacheKey();
    const qint64 keyB = cache.photo(b)->cacheKey();
    cache.photo(a); // a is now more recent than b
    cache.photo(c);
    EXPECT_EQ(cache.count(), 2);
    EXPECT_LE(cache.bytes(), 2 * one);
    EXPECT_EQ(cache.photo(a)->cacheKey(), keyA);
    EXPECT_NE(cache.photo(b)->cacheKey(), keyB); // b went first and was read again
}

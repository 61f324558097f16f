#include "platform/ImageFile.h"
#include "support/Sandbox.h"

#include <QFile>
#include <QImage>
#include <gtest/gtest.h>

namespace {

bool imagePluginsLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

} // namespace

TEST(ImageFile, ReadsPngsAndFilesWhoseNameLies)
{
    Sandbox sandbox;
    QImage red(6, 4, QImage::Format_ARGB32);
    red.fill(qRgba(255, 0, 0, 200));
    const QString png = sandbox.root() + QStringLiteral("/red.png");
    ASSERT_TRUE(red.save(png, "PNG"));
    const QImage back = platform::readImageFile(png);
    EXPECT_EQ(back.size(), QSize(6, 4));
    EXPECT_EQ(back.pixel(1, 1), qRgba(255, 0, 0, 200));

    // A BMP named .png, and a PNG without a suffix: still pictures.
    const QString bmp = sandbox.root() + QStringLiteral("/lies.png");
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

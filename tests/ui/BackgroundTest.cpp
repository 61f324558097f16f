#include "style/AuroraBackground.h"
#include "ui/FadeCover.h"

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

QImage argb(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32_Premultiplied); }

// How many pixels differ, and by how much at most in any channel. Painting a
// gradient into a part, or into another pixel format, may round a channel
// the other way: one step is not a difference anyone sees.
std::pair<int, int> difference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return {-1, -1};
    int count = 0, most = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            count += d > 0;
            most = std::max(most, d);
        }
    return {count, most};
}

} // namespace

TEST(Background, TheWindowShowsThePictureItRenders)
{
    // The background paints itself straight into the window, part by part as
    // needed; what it shows is the rendered picture.
    AuroraBackground background;
    background.resize(420, 300);
    const QImage expected = argb(AuroraBackground::render(QSize(420, 300)));
    EXPECT_LE(difference(argb(background.grab().toImage()), expected).second, 1);
    EXPECT_LE(difference(argb(background.grab(QRect(100, 70, 130, 90)).toImage()), expected.copy(100, 70, 130, 90)).second,
              1);
}

TEST(Background, ACoverShowsThePartOfTheWindowsBackgroundUnderIt)
{
    QWidget window;
    window.resize(420, 300);
    auto* holder = new QWidget(&window);
    holder->setGeometry(150, 40, 240, 230);
    FadeCover cover(&window, holder);
    cover.setGeometry(10, 20, 200, 150); // at (160, 60) in the window, taller than one band
    cover.setCover(0.6);

    QImage expected(cover.size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    {
        QPainter p(&expected);
        p.setOpacity(0.6);
        p.drawImage(QPoint(-160, -60), AuroraBackground::render(window.size()));
    }
    QImage shown(cover.size(), QImage::Format_ARGB32_Premultiplied);
    shown.fill(Qt::transparent);
    cover.render(&shown, QPoint(), QRegion(), QWidget::DrawChildren); // the cover alone, over nothing
    EXPECT_LE(difference(shown, expected).second, 1);
}

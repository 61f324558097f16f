// Where the main window comes back, and where About and Help open.
#include "app/WindowPlaces.h"
#include "platform/UserDefaults.h"
#include "support/Sandbox.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// The tests go through the same key constant the class declares, so what they store and read back
// is the very entry that rememberPlace uses.
const QString kFrameKey = QString::fromLatin1(WindowPlaces::kMainWindowFrameKey);

} // namespace

TEST(WindowPlaces, AFrameComesBackOnTheScreenThatHoldsItAndOnlyWhereItCanBeGrabbed)
{
    const QRect left(0, 0, 1600, 900);
    const QRect right(1600, 0, 1280, 1024);
    const QSize size(700, 500);
    struct Case {
        const char* what;
        QRect saved;
        QList<QRect> screens;
        std::optional<QPoint> expected;
    };
    // Each case gives the saved frame, the screens present and the expected corner. A frame at y
    // 700 with height 500 would end at 1200 on a 900 high screen, so it moves up to 900 - 500 =
    // 400. A frame from x 1400 to 2100 has 200 pixels on the left screen and 500 on the right one,
    // so it moves to x 1600. The last frame still reaches 100 pixels into the screen, but its top
    // edge does not, so no position is given.
    const Case cases[] = {
        {"where it was left", QRect(300, 200, 700, 500), {left}, QPoint(300, 200)},
        {"partly below the screen: moved up inside it", QRect(300, 700, 700, 500), {left}, QPoint(300, 400)},
        {"on the second screen", QRect(1800, 100, 700, 500), {left, right}, QPoint(1800, 100)},
        {"across both: the screen that holds most of it", QRect(1400, 100, 700, 500), {left, right}, QPoint(1600, 100)},
        {"on a screen that was unplugged", QRect(1800, 100, 700, 500), {left}, std::nullopt},
        {"its title bar above every screen", QRect(300, -400, 700, 500), {left}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowPlaces::restoredPosition(c.saved, c.screens, size), c.expected) << c.what;

    // About and Help: centred over the window, inside the screen, cut down to it.
    EXPECT_EQ(WindowPlaces::centredOver(QRect(100, 100, 800, 600), QSize(400, 300), left), QRect(300, 250, 400, 300));
    // Plain centring gives x 1300 + 150 - 200 = 1250 and y 700 + 100 - 150 = 650, which runs past
    // 1600 and 900. The result is pushed back to 1600 - 400 and 900 - 300.
    EXPECT_EQ(WindowPlaces::centredOver(QRect(1300, 700, 300, 200), QSize(400, 300), left), QRect(1200, 600, 400, 300));
    EXPECT_EQ(WindowPlaces::centredOver(QRect(100, 100, 800, 600), QSize(400, 1200), left), QRect(300, 0, 400, 900));
}

TEST(WindowPlaces, TheMainWindowStartsWhereItWasLeftAndIgnoresAMalformedSetting)
{
    Sandbox sandbox;
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint place = available.topLeft() + QPoint(230, 140);
    {
        QWidget window;
        window.resize(400, 300);
        WindowPlaces::rememberPlace(window);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.move(place);
        // A window system may carry out a move later than the call, so the frame is polled for up
        // to three seconds before the window is hidden.
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.frameGeometry().topLeft() == place; }, 3000));
        window.hide();
    }
    const auto stored = platform::UserDefaults::standard().string(kFrameKey);
    ASSERT_TRUE(stored.has_value());
    {
        QWidget window;
        window.resize(400, 300);
        WindowPlaces::rememberPlace(window);
        EXPECT_EQ(window.pos(), place) << stored->toStdString();
    }

    // One number missing, no numbers at all, a negative width, and a height that still fits a
    // 32-bit integer, so parsing alone does not reject it.
    for (const char* malformed : {"230 140 400", "a b c d", "230 140 -400 300", "230 140 400 300000000"}) {
        platform::UserDefaults::standard().setValue(kFrameKey, QString::fromLatin1(malformed));
        QWidget window;
        window.resize(400, 300);
        const QPoint before = window.pos();
        WindowPlaces::rememberPlace(window);
        EXPECT_EQ(window.pos(), before) << malformed;
    }
}

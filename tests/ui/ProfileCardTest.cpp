/*
 * Checks the avatar's choice of content and its painted pixels, then the card that carries it. The
 * avatar tests hand over a look directly, while the card tests change the model and expect the
 * card to follow. The last two tests depend on time: clicks wait for the double-click interval,
 * and a started profile app has to be noticed first, so those steps wait for a condition with a
 * limit.
 */
#include "i18n/LocaleStore.h"
#include "i18n/Tr.h"
#include "model/AppState.h"
#include "style/Theme.h"
#include "ui/ProfileAvatar.h"
#include "ui/ProfileCard.h"
#include "UiFixtures.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// One flat colour, so any pixel of a scaled or cropped copy can be compared with it.
QImage filled(QColor color)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

} // namespace

// A character may take several QChars: "e" with its combining accent is two, and so is the fox.
// Taking just the first QChar would lose the accent or cut the emoji in half.
TEST(ProfileAvatar, InitialIsTheFirstWholeCharacterUpperCased)
{
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("default"), QStringLiteral("D")},
        {QStringLiteral("élan"), QStringLiteral("É")},
        {QStringLiteral("e\u0301cole"), QStringLiteral("E\u0301")},
        {QStringLiteral("🦊 fox"), QStringLiteral("🦊")},
        {QString(), QString()},
    };
    for (const auto& [name, expected] : cases)
        EXPECT_EQ(ProfileAvatar::initial(name), expected) << name.toStdString();
}

TEST(ProfileAvatar, PhotoWinsThenEmojiThenInitialOnTheColourOrGray)
{
    const QImage photo = filled(QColor(0, 200, 0));
    struct Case {
        ProfileAvatar::Look look;
        const char* content;
        // An invalid colour means that the centre is not checked, as for the emoji and the empty
        // avatar.
        QColor middle;   // what the centre shows, roughly
        QColor ring;     // the ring's colour
    };
    // Each row drops what won in the row before: the first has everything and shows the photo, the
    // third has just a name. Without a colour the ring is white.
    const Case cases[] = {
        {{photo, QStringLiteral("🐼"), QColor(Qt::red), QStringLiteral("a")}, "photo", QColor(0, 200, 0), QColor(Qt::red)},
        {{std::nullopt, QStringLiteral("🐼"), QColor(Qt::blue), QStringLiteral("a")}, "emoji", QColor(), QColor(Qt::blue)},
        {{std::nullopt, QString(), std::nullopt, QStringLiteral("ivy")}, "initial", Qt::white, QColor(Qt::white)},
        {{std::nullopt, QString(), std::nullopt, QString()}, "empty", QColor(), QColor(Qt::white)},
    };
    for (const Case& c : cases) {
        ProfileAvatar avatar(c.look, 120);
        EXPECT_EQ(avatar.content(), QLatin1String(c.content));
        const QImage image = ProfileAvatar::render(c.look, 120, 1.0);
        // The picture may be larger than the avatar, with equal space on both sides. At a width of
        // 160 the margin would be 20 and the centre would lie at 80.
        const int margin = (image.width() - 120) / 2;
        // Just inside the edge, on the ring (2.2 … 6.6 wide at 120).
        const QColor ring = image.pixelColor(margin + 60, margin + 3);
        // Allows 40 of 255 levels per channel, so the check is for the right colour and not for an
        // exact shade.
        EXPECT_NEAR(ring.red(), c.ring.red(), 40) << c.content;
        EXPECT_NEAR(ring.green(), c.ring.green(), 40) << c.content;
        EXPECT_NEAR(ring.blue(), c.ring.blue(), 40) << c.content;
        if (c.middle.isValid()) {
            // The stem of the initial I, or the photo itself, at the centre.
            const QColor middle = image.pixelColor(margin + 60, margin + 60);
            EXPECT_NEAR(middle.red(), c.middle.red(), 40) << c.content;
            EXPECT_NEAR(middle.green(), c.middle.green(), 40) << c.content;
        }
        // True for the last two rows. The point read is 30 left of and 30 above the centre, about
        // 42 away, so it lies inside the radius of 60 and clear of both the ring and the initial's
        // stem.
        if (!c.look.color && !c.look.photo) {
            // Gray gradient under the ring, translucent.
            const QColor fill = image.pixelColor(margin + 30, margin + 30);
            EXPECT_LT(std::abs(fill.red() - fill.blue()), 12) << c.content;
            EXPECT_LT(fill.alpha(), 200) << c.content;
        }
    }
    // In proportion to the 2.2 at size 40, a size of 10 would give 0.55; the ring stays at 1.5, so
    // small avatars keep a visible ring.
    EXPECT_DOUBLE_EQ(ProfileAvatar::ringWidth(40), 2.2);
    EXPECT_DOUBLE_EQ(ProfileAvatar::ringWidth(10), 1.5);
    EXPECT_DOUBLE_EQ(ProfileAvatar::shadowRadius(120), 16.8);
}

TEST(ProfileCard, ShowsTheModelsLookAndFollowsItsChanges)
{
    UiWorld world;
    const QString name = QStringLiteral("default");
    ProfileCard card(*world.state, world.locale, name);

    EXPECT_EQ(card.title(), name);
    EXPECT_EQ(card.avatar()->content(), QStringLiteral("initial"));
    // Without a stored colour the tint and the hover tint differ; a stored colour replaces both.
    EXPECT_EQ(card.tint(), Theme::purple());
    EXPECT_EQ(card.hoverTint(), Theme::blue());
    EXPECT_FALSE(card.showsRunning());

    // The value comes first and the profile second. For setPseudo and setEmoji both are strings,
    // so swapped arguments would still compile.
    world.state->setPseudo(QStringLiteral("Work"), name);
    EXPECT_EQ(card.title(), QStringLiteral("default (Work)"));
    EXPECT_EQ(card.accessibleName(), QStringLiteral("default (Work)"));
    world.state->setPseudo(QString(), name);
    EXPECT_EQ(card.title(), name);

    world.state->setEmoji(QStringLiteral("🐼"), name);
    EXPECT_EQ(card.avatar()->content(), QStringLiteral("emoji"));
    world.state->setColor(QColor(0x11, 0x88, 0x33), name);
    EXPECT_EQ(card.tint(), QColor(0x11, 0x88, 0x33));
    EXPECT_EQ(card.hoverTint(), QColor(0x11, 0x88, 0x33));
    EXPECT_EQ(card.avatar()->look().color, QColor(0x11, 0x88, 0x33));

    // The emoji is still set, so this also shows the photo winning over it on a live card.
    world.state->setPhoto(filled(Qt::yellow), name);
    EXPECT_EQ(card.avatar()->content(), QStringLiteral("photo"));
}

TEST(ProfileCard, SingleClickSelectsAndDoubleClickOnlyLaunches)
{
    UiWorld world;
    // Shortens the wait before a single click counts. The setting belongs to the whole
    // application, so the end of the test sets it again.
    QApplication::setDoubleClickInterval(150);
    ProfileCard card(*world.state, world.locale, QStringLiteral("default"));
    card.resize(300, 60);
    QSignalSpy selects(&card, &ProfileCard::selectRequested);
    QSignalSpy launches(&card, &ProfileCard::launchRequested);

    QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(150, 30));
    EXPECT_TRUE(selects.isEmpty()) << "waits to see whether a second click comes";
    EXPECT_TRUE(QTest::qWaitFor([&] { return selects.size() == 1; }, 5000));
    EXPECT_TRUE(launches.isEmpty());

    // Emptied so that the check after the double click sees just what that click caused.
    selects.clear();
    // A double click as the window system delivers it: press, release, double-click, release.
    const QPointF at(150, 30);
    // The first press and release look like a single click and start the wait for a selection; the
    // double-click event has to call that off.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                    QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, card.mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&card, &event);
    }
    EXPECT_EQ(launches.size(), 1);
    // Well past the interval of 150 ms, so a selection still pending would have arrived by now.
    QTest::qWait(400);
    EXPECT_TRUE(selects.isEmpty()) << "a double click is not also a selection";

    // The next single click is one again.
    QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(150, 30));
    EXPECT_TRUE(QTest::qWaitFor([&] { return selects.size() == 1; }, 5000));

    // Keyboard: Space selects, Return launches.
    QTest::keyClick(&card, Qt::Key_Space);
    // Checked without waiting: the keyboard selects at once, unlike the mouse.
    EXPECT_EQ(selects.size(), 2);
    QTest::keyClick(&card, Qt::Key_Return);
    // One launch from the double click and one from Return, as this spy was not cleared.
    EXPECT_EQ(launches.size(), 2);
    EXPECT_EQ(card.focusPolicy(), Qt::StrongFocus);
    QApplication::setDoubleClickInterval(400);
}

TEST(ProfileCard, RunningProfileShowsTheRunningLineInTheCurrentLanguage)
{
    UiWorld world({QStringLiteral("Work"), QStringLiteral("Home")});
    AppState& state = *world.state;
    ProfileCard work(state, world.locale, QStringLiteral("Work"));
    ProfileCard home(state, world.locale, QStringLiteral("Home"));
    ASSERT_TRUE(world.runProfileApp(QStringLiteral("Work")));
    // runProfileApp waits for the model; the card is waited for separately.
    ASSERT_TRUE(QTest::qWaitFor([&] { return work.showsRunning(); }, 10000));
    EXPECT_FALSE(home.showsRunning());
    // Takes the first label that has text, so it works as long as no other label with text, such
    // as one for the title, comes before the running line.
    const auto runningText = [&] {
        for (QLabel* label : work.findChildren<QLabel*>())
            if (!label->text().isEmpty())
                return label->text();
        return QString();
    };
    EXPECT_EQ(runningText(), QStringLiteral("running"));
    world.locale.setLanguage(Language::de);
    EXPECT_EQ(runningText(), QStringLiteral("geöffnet"));

    state.closeShortcut(QStringLiteral("Work"));
    // The app ends some time after the request, so the line is given up to ten seconds to go.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !work.showsRunning(); }, 10000));
}

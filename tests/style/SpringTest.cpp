/*
 * Checks the spring curve by sampling it over its settling time, then the animation that follows
 * it in real time, and last the rounded rectangle path of the theme. The animation test needs a
 * running event loop, which the QTest waits provide.
 */
#include "style/Spring.h"
#include "style/Theme.h"

#include <QTest>

#include <gtest/gtest.h>

TEST(Spring, StepResponseSettlesWithTheRightOvershoot)
{
    struct Case {
        Spring spring;
        bool overshoots;
    };
    for (const Case& c : {Case{{0.25, 0.7}, true}, Case{{0.2, 0.65}, true}, Case{{0.3, 1.0}, false}}) {
        EXPECT_DOUBLE_EQ(c.spring.value(0), 0.0);
        double peak = 0;
        // Samples each millisecond to find the highest point. The margin of 0.0005 above 1 keeps
        // rounding from counting as overshoot when the damping is 1.0.
        for (double t = 0; t < c.spring.settlingTime(); t += 0.001)
            peak = std::max(peak, c.spring.value(t));
        EXPECT_EQ(peak > 1.0005, c.overshoots) << c.spring.response << "/" << c.spring.dampingFraction;
        EXPECT_NEAR(c.spring.value(c.spring.settlingTime()), 1.0, 0.001);
    }
    // A quicker response gets there sooner.
    EXPECT_GT(Spring({0.2, 0.7}).value(0.05), Spring({0.4, 0.7}).value(0.05));
}

TEST(Spring, AnimationReachesEachNewTarget)
{
    SpringAnimation animation(Spring{0.2, 0.7}, 0.0);
    animation.animateTo(1.0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return animation.state() == QAbstractAnimation::Stopped; }, 3000));
    EXPECT_DOUBLE_EQ(animation.value(), 1.0);
    // Retargeting midway continues from where the value is.
    animation.animateTo(0.0);
    // Long enough to leave 1.0 but too short to arrive, so the next target is set in mid-flight.
    QTest::qWait(40);
    const double midway = animation.value();
    EXPECT_GT(midway, 0.0);
    EXPECT_LT(midway, 1.0);
    animation.animateTo(0.5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return animation.state() == QAbstractAnimation::Stopped; }, 3000));
    EXPECT_DOUBLE_EQ(animation.value(), 0.5);
}

TEST(Theme, ContinuousCornersStayInsideTheRectangle)
{
    const QRectF rect(10, 20, 100, 40);
    const QPainterPath path = Theme::continuousRoundedRect(rect, 12);
    EXPECT_EQ(path.boundingRect(), rect);
    EXPECT_TRUE(path.contains(rect.center()));
    EXPECT_TRUE(path.contains(QPointF(60, 20.5)));
    // The point (11, 21) lies inside the rectangle but in the corner that the radius of 12 cuts
    // away.
    EXPECT_FALSE(path.contains(rect.topLeft() + QPointF(1, 1)));
    // A radius too large for the shape is reduced rather than crossing the middle.
    const QPainterPath pill = Theme::continuousRoundedRect(QRectF(0, 0, 20, 10), 50);
    EXPECT_EQ(pill.boundingRect(), QRectF(0, 0, 20, 10));
    EXPECT_TRUE(pill.contains(QPointF(10, 5)));
}

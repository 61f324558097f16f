/*
 * Checks the styled widgets mainly through the SurfaceEffect set as their graphics effect, which
 * holds the scale, shadow and brightness they are drawn with. Several tests put a HoverState into
 * a chosen state with its animation switched off, then read the effect at once. Others compare
 * rendered pixels: the disabled primary button, the focus ring, the band of the icon and the card
 * shadow painted by a separate layer. The focus and card shadow tests need a window that is really
 * shown, and stop early if it is not activated or exposed in time.
 */
#include "style/Buttons.h"
#include "style/Cards.h"
#include "style/CircleIconButton.h"
#include "style/CorvelleIcon.h"
#include "style/HoverState.h"
#include "style/Modifiers.h"
#include "style/SurfaceEffect.h"
#include "style/Theme.h"

#include <QLabel>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>
#include <memory>

namespace {

// Null both for a widget without a graphics effect and for one whose effect is of another class,
// so a single ASSERT_TRUE covers the two.
SurfaceEffect* effectOf(QWidget* w)
{
    return qobject_cast<SurfaceEffect*>(w->graphicsEffect());
}

// The animation goes off first, so that both setters act at once; otherwise the checks that follow
// could read a value still on its way.
void force(HoverState* state, bool hovered, bool pressed)
{
    state->setAnimated(false);
    state->setHovered(hovered);
    state->setPressed(pressed);
}

} // namespace

TEST(Buttons, ScaleShadowAndBrightnessFollowHoverAndPress)
{
    // What one style must show at rest and under the pointer. Each call of make allocates a new
    // button without a parent, which the caller owns.
    struct Case {
        const char* style;
        std::function<StyledButton*()> make;
        qreal hoverScale;
        qreal restShadowAlpha;
        qreal hoverShadowAlpha;
        qreal hoverBrightness;
    };
    const QColor tint = Theme::blue();
    const QList<Case> cases = {
        {"primary", [&] { return new PremiumPrimaryButton(QStringLiteral("Go"), tint); }, 1.03, 0.35, 0.55, 0.05},
        {"secondary", [&] { return new PremiumSecondaryButton(QStringLiteral("Go"), tint); }, 1.02, 0.0, 0.25, 0.0},
        {"white relief", [&] { return new WhiteReliefButton(QStringLiteral("Go"), tint); }, 1.03, 0.14, 0.28, 0.0},
    };
    for (const Case& c : cases) {
        // Owns the button for this round, and deletes it even when the ASSERT below leaves the
        // test.
        std::unique_ptr<StyledButton> button(c.make());
        QCoreApplication::processEvents();
        SurfaceEffect* effect = effectOf(button.get());
        ASSERT_TRUE(effect) << c.style;
        HoverState* state = button->hoverState();

        force(state, false, false);
        EXPECT_DOUBLE_EQ(effect->scale(), 1.0) << c.style;
        // QColor keeps alpha as an integer, so 0.35 need not come back exactly; the scale is a
        // plain number and gets the strict comparison.
        EXPECT_NEAR(effect->shadow().color.alphaF(), c.restShadowAlpha, 0.01) << c.style;
        force(state, true, false);
        EXPECT_DOUBLE_EQ(effect->scale(), c.hoverScale) << c.style;
        EXPECT_NEAR(effect->shadow().color.alphaF(), c.hoverShadowAlpha, 0.01) << c.style;
        EXPECT_NEAR(effect->brightness(), c.hoverBrightness, 1e-9) << c.style;
        // Pressing wins over hovering: with both set, each style shrinks to 0.97 instead of
        // growing to its 1.02 or 1.03.
        force(state, true, true);
        EXPECT_DOUBLE_EQ(effect->scale(), 0.97) << c.style;

        // A disabled button ignores the pointer.
        force(state, true, false);
        // Hovered is still set from the call above, so a scale of 1.0 shows that disabling alone
        // brings back the resting look.
        button->setEnabled(false);
        EXPECT_DOUBLE_EQ(effect->scale(), 1.0) << c.style;
        EXPECT_DOUBLE_EQ(effect->brightness(), 0.0) << c.style;
    }
}

TEST(Buttons, PrimaryTurnsGrayWhenDisabled)
{
    PremiumPrimaryButton button(QStringLiteral("Go"), Theme::red());
    button.resize(120, 40);
    button.setEnabled(false);
    QCoreApplication::processEvents();
    // rgb() leaves alpha out, so this compares the shadow's colour and not its strength.
    EXPECT_EQ(effectOf(&button)->shadow().color.rgb(), Theme::gray().rgb());
    QImage shot(button.size(), QImage::Format_ARGB32_Premultiplied);
    shot.fill(Qt::transparent);
    button.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
    // A point near the left edge, halfway down the 40 pixel height. Gray has nearly equal red and
    // blue, while a red fill would hold them far apart.
    const QColor c = shot.pixelColor(6, 20);
    EXPECT_LT(std::abs(c.red() - c.blue()), 20) << "gray, not red";
}

TEST(CircleIconButton, CloseButtonAndHoverLook)
{
    std::unique_ptr<CircleIconButton> close(CircleIconButton::close());
    EXPECT_EQ(close->symbol(), QStringLiteral("xmark"));
    EXPECT_EQ(close->color(), Theme::red());
    EXPECT_EQ(close->size(), QSize(34, 34));
    EXPECT_EQ(close->toolTip(), QStringLiteral("Fermer"));
    // With NoFocus, neither a click nor Tab moves the focus to this button.
    EXPECT_EQ(close->focusPolicy(), Qt::NoFocus);

    SurfaceEffect* effect = effectOf(close.get());
    force(close->hoverState(), false, false);
    EXPECT_NEAR(effect->shadow().color.alphaF(), 0.45, 0.01);
    EXPECT_DOUBLE_EQ(effect->shadow().radius, 5);
    force(close->hoverState(), true, false);
    EXPECT_NEAR(effect->shadow().color.alphaF(), 0.75, 0.01);
    EXPECT_DOUBLE_EQ(effect->shadow().radius, 11);
}

// A button without text is announced by its help text, which follows each
// language change, until a name of its own is given.
TEST(CircleIconButton, AccessibleNameFollowsItsHelpText)
{
    std::unique_ptr<CircleIconButton> close(CircleIconButton::close());
    EXPECT_EQ(close->accessibleName(), QStringLiteral("Fermer"));
    close->setToolTip(QStringLiteral("Close"));
    EXPECT_EQ(close->accessibleName(), QStringLiteral("Close"));
    // An explicit name ends the link with the help text: the German text set next must leave it as
    // it is.
    close->setAccessibleName(QStringLiteral("Close the sheet"));
    close->setToolTip(QStringLiteral("Schließen"));
    EXPECT_EQ(close->accessibleName(), QStringLiteral("Close the sheet"));
}

// A button reached with Tab shows where the focus is; one focused by a click
// looks as it did before.
TEST(Buttons, KeyboardFocusDrawsARing)
{
    // The focus is cleared first because setFocus() does nothing on a widget that already has it,
    // and the new reason would never reach the button.
    const auto grabWithFocus = [](QWidget& button, Qt::FocusReason reason) {
        button.clearFocus();
        button.setFocus(reason);
        return button.grab().toImage();
    };
    QWidget window;
    auto* primary = new PremiumPrimaryButton(QStringLiteral("Launch"), Theme::blue(), &window);
    auto* secondary = new PremiumSecondaryButton(QStringLiteral("Cancel"), Theme::blue(), &window);
    auto* circle = new CircleIconButton(QStringLiteral("plus"), Theme::green(), 34, QStringLiteral("New"), &window);
    circle->setFocusPolicy(Qt::StrongFocus);
    secondary->move(0, 60);
    circle->move(0, 120);
    window.show();
    window.activateWindow();
    // A widget has the focus only while its window is active, so without activation no ring could
    // appear.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (QWidget* button : {static_cast<QWidget*>(primary), static_cast<QWidget*>(secondary), static_cast<QWidget*>(circle)}) {
        const QImage byClick = grabWithFocus(*button, Qt::MouseFocusReason);
        const QImage byTab = grabWithFocus(*button, Qt::TabFocusReason);
        ASSERT_TRUE(button->hasFocus()) << button->metaObject()->className();
        EXPECT_NE(byTab, byClick) << button->metaObject()->className();
        // Going back to a click must give the first picture again, which shows that the ring
        // leaves no trace.
        EXPECT_EQ(grabWithFocus(*button, Qt::MouseFocusReason), byClick) << button->metaObject()->className();
    }
}

TEST(Modifiers, PremiumHoverOnAnyWidget)
{
    QLabel label(QStringLiteral("cell"));
    // The effect is installed on a plain QLabel, and the returned HoverState drives it. The last
    // argument, 1.1, is the scale expected under the pointer.
    HoverState* state = Modifiers::premiumHover(&label, 23, Theme::pink(), 1.1);
    SurfaceEffect* effect = effectOf(&label);
    ASSERT_TRUE(effect);
    force(state, true, false);
    EXPECT_DOUBLE_EQ(effect->scale(), 1.1);
    EXPECT_NEAR(effect->brightness(), 0.04, 1e-9);
    EXPECT_NEAR(effect->hoverShadow().color.alphaF(), 0.4, 0.01);
    EXPECT_EQ(effect->hoverShadow().offset, QPointF(0, 4));
    force(state, false, false);
    EXPECT_DOUBLE_EQ(effect->scale(), 1.0);
    // Exactly zero: the hover shadow must be gone, not merely faint.
    EXPECT_EQ(effect->hoverShadow().color.alpha(), 0);
}

TEST(CorvelleIcon, BandIsOnlyVisibleInsideItsSweep)
{
    // The last argument places the band: -1.1 and 1.1 are the two ends of the sweep and 0.0 its
    // middle.
    const QImage before = CorvelleIcon::render(46, 1.0, -1.1);
    const QImage after = CorvelleIcon::render(46, 1.0, 1.1);
    const QImage middle = CorvelleIcon::render(46, 1.0, 0.0);
    EXPECT_EQ(before, after) << "at both ends of the sweep the band lies outside the icon";
    EXPECT_NE(before, middle);
    // The band lightens the centre line of the icon where it crosses.
    const QColor plain = before.pixelColor(23, 8);
    const QColor lit = middle.pixelColor(23, 8);
    EXPECT_GT(lit.lightness(), plain.lightness());
    // The corner pixel stays clear, while the one at row 44, just above the last row, is fully
    // opaque.
    EXPECT_EQ(before.pixelColor(0, 0).alpha(), 0);
    EXPECT_EQ(before.pixelColor(23, 44).alpha(), 255);
}

TEST(CorvelleIcon, AnimatedIconBreathesWithAGlow)
{
    CorvelleIcon still(46, false);
    EXPECT_EQ(still.graphicsEffect(), nullptr);
    CorvelleIcon icon(46, true);
    SurfaceEffect* effect = effectOf(&icon);
    ASSERT_TRUE(effect);
    // Setting the phase by hand avoids waiting for the animation. The second argument drives the
    // breathing: 1.0 gives a scale of 1.015, 0.0 gives 1.0.
    icon.setPhase(0.0, 1.0);
    EXPECT_NEAR(effect->scale(), 1.015, 1e-9);
    EXPECT_NEAR(effect->shadow().color.alphaF(), 0.5, 0.01);
    EXPECT_NEAR(effect->shadow().color.greenF(), 0.9, 0.01);
    icon.setPhase(0.0, 0.0);
    EXPECT_DOUBLE_EQ(effect->scale(), 1.0);
}

TEST(Cards, WhiteReliefBoxFollowsItsFlagNotThePointer)
{
    WhiteReliefBox box(12, Theme::purple(), false);
    SurfaceEffect* effect = effectOf(&box);
    // The event is sent straight to the box, so no real pointer is needed to show that entering
    // leaves the flag alone.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(&box, &enter);
    EXPECT_FALSE(box.isHovering());
    box.hoverState()->setAnimated(false);
    box.setHovering(true);
    EXPECT_NEAR(effect->shadow().color.alphaF(), 0.28, 0.01);
    EXPECT_DOUBLE_EQ(effect->shadow().radius, 10);
    EXPECT_EQ(effect->shadow().offset, QPointF(0, 4));
}

// A card that fills its place leaves no room of its own for a shadow: the
// layer beneath paints it past the card's edges, and repaints it on screen
// when something between them moves the card or the card goes.
TEST(Cards, GlossyCardShadowSpillsPastItsPlaceAndFollowsIt)
{
    QWidget window;
    window.setFixedSize(300, 240);
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::white);
    window.setPalette(palette);
    auto* layer = new CardShadowLayer(&window);
    auto* place = new QWidget(&window);
    // The place ends at y = 160 and is centred on x = 80, so the probe at (80, 166) lies six
    // pixels below the card.
    place->setGeometry(20, 40, 120, 120);
    auto* card = new GlossyCard(22, place);
    card->setGeometry(place->rect());
    layer->track(card);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // What the screen shows once pending repaints are done.
    const auto shade = [&window](int x, int y) {
        QTest::qWait(30);
        // Reads what is already on screen. QWidget::grab() would paint the window anew and hide an
        // area that had missed its repaint.
        const QImage shown = window.screen()->grabWindow(window.winId()).toImage();
        return 255 - qGray(shown.pixel(x, y));
    };
    EXPECT_GT(shade(80, 166), 6) << "below the card, outside its place";
    EXPECT_EQ(shade(80, 225), 0) << "far below it";

    // Only the parent moves; the card's own geometry stays the same, so the layer has to notice
    // moves further up.
    place->move(160, 40);
    EXPECT_GT(shade(220, 166), 6) << "below the moved card";
    EXPECT_EQ(shade(80, 166), 0) << "where its shadow was";

    layer->setStrength(0);
    EXPECT_EQ(shade(220, 166), 0) << "at no strength";
    // Restored so that the last check sees a visible shadow disappear, not one already hidden.
    layer->setStrength(1);

    // Deletes the card too, as its child. The layer belongs to the window, outlives the card and
    // must stop drawing for it.
    delete place;
    EXPECT_EQ(shade(220, 166), 0) << "gone with its card";
}

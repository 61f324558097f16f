/*
 * Drives the link chooser panel with simulated clicks and key presses and checks what it shows,
 * which profile app receives the link and when the panel goes away. PanelWorld holds the
 * surroundings: a sandboxed Firefox, a recorder in place of the link dependencies, and a model,
 * language and controller that exist only after start(). A test then calls link(), which sets the
 * running profile apps, routes a URL through AppState and hands back the panel the controller
 * opened. The effect of a click or key is read from the recorder and the model, after settle() has
 * let the event loop run.
 */
#include "LinkRecorder.h"
#include "clones/QLRCloneBuilder.h"
#include "i18n/LocaleStore.h"
#include "i18n/Tr.h"
#include "links/panel/LienChoixVue.h"
#include "links/panel/LienPanneau.h"
#include "links/panel/ProfileRow.h"
#include "model/AppState.h"
#include "model/QLRProfileColors.h"
#include "platform/SerialQueue.h"
#include "platform/UserDefaults.h"
#include "style/Buttons.h"
#include "style/KeyboardFocus.h"
#include "support/Sandbox.h"

#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The lookup result is dereferenced unchecked, so the id has to be one that AppFamilies knows.
const AppFamily& firefox()
{
    return *AppFamilies::byId(QStringLiteral("firefox"));
}

// The path is derived from the family's label and the profile name, so a test can compare it with
// a delivered path without looking at the disk.
QString clonePath(const QString& profile)
{
    return QLRCloneBuilder::clonePathForAppLabel(firefox().label, profile);
}

// Firefox with the profiles Home, Test and Work, each with its profile app
// built; the model, the language and the panel's controller on top.
struct PanelWorld {
    // Members are destroyed in reverse order: the controller goes before the language and the
    // model it was built on, and the sandbox goes last, when nothing above it is left to use its
    // files.
    Sandbox sandbox;
    LinkRecorder recorder;
    // Optional, because each of these has to be built later than the members before it: the scope
    // once the sandbox is filled, the other three only in start().
    std::optional<ScopedLinkDependencies> scope;
    std::optional<AppState> state;
    std::optional<LocaleStore> locale;
    std::optional<LienPanneau> controller;

    // The profiles are written as Work, Home, Test on purpose out of alphabetical order, so a
    // panel that lists Home, Test, Work cannot simply be repeating the file.
    PanelWorld()
    {
        sandbox.addBundle(QStringLiteral("Firefox"));
        Sandbox::writeProfilesIni(firefox().profilesIniPath(), {"Work", "Home", "Test"});
        scope.emplace(recorder.dependencies());
    }

    // Kept apart from the constructor so that a test can still store settings, photos or colours
    // before the model is built. It must run before link(), which dereferences the state and the
    // controller.
    void start()
    {
        state.emplace();
        state->cloneQueue().waitUntilIdle(); // the start-up's preparation of profile apps
        // Waiting on the queue does not run this thread's event loop, so events posted here
        // meanwhile are handled now, before the controller is attached to the state.
        QCoreApplication::processEvents();
        locale.emplace();
        // Tests compare English button and label texts, so the language must not depend on the
        // machine's locale.
        locale->setLanguageCode(QStringLiteral("en"));
        controller.emplace(*state, *locale);
    }

    // Routes a link with these profile apps running and waits for the panel.
    PanneauClavier* link(const QStringList& running, const QString& url = QStringLiteral("https://example.org/"))
    {
        // The set is replaced on each call, never added to: the profiles named here are the only
        // ones that count as running for this link. Its entries have the form "firefox/Work".
        recorder.running.clear();
        for (const QString& name : running)
            recorder.running.insert(QStringLiteral("firefox/") + name);
        // Remembering the old panel makes the wait end only for a different one. The result of the
        // wait is ignored: if no new panel comes within two seconds, the caller gets whatever the
        // controller holds, possibly null, which is why tests assert on it.
        PanneauClavier* before = controller->panneau();
        state->route(QUrl(url));
        QTest::qWaitFor([&] { return controller->panneau() && controller->panneau() != before; }, 2000);
        settle();
        return controller->panneau();
    }

    // Lets queued deliveries, layouts and resizing animations finish.
    static void settle() { QTest::qWait(250); }

    // Buttons of one kind in the order they show, top to bottom.
    QStringList rows(const char* kind) const
    {
        // The kind is an object name, such as "ligneOuverte" for an open profile's row or
        // "ligneAutre" for one of the others. isVisibleTo() the window leaves out rows that are
        // hidden themselves or lie in a hidden container.
        QList<WhiteReliefButton*> buttons = controller->vue()->findChildren<WhiteReliefButton*>(QString::fromLatin1(kind));
        buttons.removeIf([](WhiteReliefButton* b) { return !b->isVisibleTo(b->window()); });
        // findChildren() follows the object tree, which need not match the layout, so the rows are
        // sorted by their vertical position in the window.
        std::sort(buttons.begin(), buttons.end(), [](WhiteReliefButton* a, WhiteReliefButton* b) {
            return a->mapTo(a->window(), QPoint()).y() < b->mapTo(b->window(), QPoint()).y();
        });
        QStringList names;
        for (WhiteReliefButton* b : buttons)
            names.append(b->text());
        return names;
    }

    // Finds a button even while it is hidden, so a test about visibility has to ask isVisibleTo()
    // itself.
    WhiteReliefButton* button(const char* name) const
    {
        return controller->vue()->findChild<WhiteReliefButton*>(QString::fromLatin1(name));
    }

    // Matches on the visible text and skips hidden buttons: a profile among the folded others
    // gives null until they are shown.
    WhiteReliefButton* row(const QString& profile) const
    {
        for (WhiteReliefButton* b : controller->vue()->findChildren<WhiteReliefButton*>())
            if (b->text() == profile && b->isVisibleTo(b->window()))
                return b;
        return nullptr;
    }
};

} // namespace

// Walks one panel through its life: it opens with the open profiles, unfolds and folds the others,
// and closes on a choice. Only Work and Home run, so Test is the one profile left for the other
// group.
TEST(LinkPanel, ShowsTheOpenProfilesInOrderAndTheOthersOnDemand)
{
    PanelWorld world;
    world.start();
    EXPECT_EQ(world.controller->panneau(), nullptr);

    PanneauClavier* panel = world.link({"Work", "Home"});
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    const Qt::WindowFlags flags = panel->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    // Window types share bits, and Qt::Tool contains those of Popup and Dialog, so the type is
    // compared as a whole under the mask instead of with testFlag().
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_EQ(panel->width(), 380);
    EXPECT_EQ(panel->height(), world.controller->vue()->tailleVoulue().height()) << "height from the content";

    // Work was named first when the link was routed, yet Home comes first here: the panel does not
    // follow the order in which running apps were given.
    EXPECT_EQ(world.rows("ligneOuverte"), (QStringList{"Home", "Work"}));
    EXPECT_TRUE(world.rows("ligneAutre").isEmpty());
    WhiteReliefButton* others = world.button("autresProfils");
    ASSERT_TRUE(others->isVisibleTo(panel));
    EXPECT_EQ(others->text(), QStringLiteral("Other profiles"));
    EXPECT_EQ(world.button("annuler")->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(world.button("annuler")->width(), others->width()) << "the two buttons share the row equally";

    // Showing the others grows the panel around its centre.
    const QPoint centre = panel->geometry().center();
    const int collapsedHeight = panel->height();
    QTest::mouseClick(others, Qt::LeftButton);
    PanelWorld::settle();
    EXPECT_EQ(world.rows("ligneAutre"), QStringList{"Test"});
    EXPECT_GT(panel->height(), collapsedHeight);
    // One pixel of tolerance, because the centre is in whole pixels and a height that changes by
    // an odd amount cannot keep it exactly.
    EXPECT_LE((panel->geometry().center() - centre).manhattanLength(), 1);
    QTest::mouseClick(others, Qt::LeftButton);
    PanelWorld::settle();
    EXPECT_TRUE(world.rows("ligneAutre").isEmpty());
    // Folding must undo the growth completely, or the panel would creep in size with each use of
    // the button.
    EXPECT_EQ(panel->height(), collapsedHeight);

    // A click on a profile delivers the link there and closes the panel.
    QTest::mouseClick(world.row(QStringLiteral("Work")), Qt::LeftButton);
    PanelWorld::settle();
    ASSERT_EQ(world.recorder.delivered.size(), 1);
    EXPECT_EQ(world.recorder.delivered.first().second, clonePath(QStringLiteral("Work")));
    EXPECT_EQ(world.controller->panneau(), nullptr);
    // Besides the window, the model's own list of choices has to be empty, otherwise the link
    // would still count as waiting.
    EXPECT_TRUE(world.state->urlPickerProfiles().isEmpty());
}

// Test is not running, so its row can be clicked only after the others are unfolded; before that
// row() would return null and the click would have no target.
TEST(LinkPanel, AChosenOtherProfileIsDeliveredLikeAnOpenOne)
{
    PanelWorld world;
    world.start();
    world.link({"Work", "Home"});
    QTest::mouseClick(world.button("autresProfils"), Qt::LeftButton);
    PanelWorld::settle();
    QTest::mouseClick(world.row(QStringLiteral("Test")), Qt::LeftButton);
    PanelWorld::settle();
    ASSERT_EQ(world.recorder.delivered.size(), 1);
    EXPECT_EQ(world.recorder.delivered.first().second, clonePath(QStringLiteral("Test")));
}

TEST(LinkPanel, WithEveryProfileOpenThereIsNoOtherProfilesButton)
{
    PanelWorld world;
    world.start();
    PanneauClavier* panel = world.link({"Work", "Home", "Test"});
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(world.rows("ligneOuverte"), (QStringList{"Home", "Test", "Work"}));
    // The button still exists when there is nobody to unfold, it is merely hidden, so it can be
    // looked up and asked about its visibility.
    EXPECT_FALSE(world.button("autresProfils")->isVisibleTo(panel));
    EXPECT_TRUE(world.button("annuler")->isVisibleTo(panel));
}

// Both ways out must leave the same state: no panel, no choices, no pending URL and no delivery.
// Each round builds its own world, so the second cannot inherit anything from the first.
TEST(LinkPanel, EscapeOrCancelDropsTheLink)
{
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        PanelWorld world;
        world.start();
        PanneauClavier* panel = world.link({"Work", "Home"});
        ASSERT_NE(panel, nullptr);
        // Escape goes to the widget with the focus, as a real key press would; the view takes it
        // if nothing has the focus, since keyClick() needs a widget.
        if (escape)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : world.controller->vue(),
                            Qt::Key_Escape);
        else
            QTest::mouseClick(world.button("annuler"), Qt::LeftButton);
        PanelWorld::settle();
        EXPECT_EQ(world.controller->panneau(), nullptr);
        EXPECT_TRUE(world.state->urlPickerProfiles().isEmpty());
        EXPECT_FALSE(world.state->pendingURL());
        EXPECT_TRUE(world.recorder.delivered.isEmpty());
    }
}

// Links that wait for a choice wait in order: a second and a third link
// while the panel shows are offered one after the other, each in a fresh,
// collapsed panel, and none is dropped.
TEST(LinkPanel, LinksThatWaitAreOfferedInOrder)
{
    PanelWorld world;
    world.start();
    // A QPointer turns null when its panel is deleted, so the comparison further down cannot be
    // made with a dangling address.
    QPointer<PanneauClavier> first = world.link({"Work", "Home"}, QStringLiteral("https://one.test/"));
    // The first panel is unfolded so that the later check for a collapsed panel means something: a
    // carried-over state would show.
    QTest::mouseClick(world.button("autresProfils"), Qt::LeftButton);
    PanelWorld::settle();
    ASSERT_TRUE(world.controller->vue()->montrerAutres());
    world.state->route(QUrl(QStringLiteral("https://two.test/")));
    // The running apps change between the two links. The second link was routed with Work and Home
    // open, the third with Test and Work, and each must keep its own choices.
    world.recorder.running = {QStringLiteral("firefox/Test"), QStringLiteral("firefox/Work")};
    world.state->route(QUrl(QStringLiteral("https://three.test/")));
    PanelWorld::settle();
    EXPECT_EQ(world.controller->panneau(), first.data()) << "the first link's panel stays";
    // The link on show counts as waiting too: one in the panel and two behind it make three.
    EXPECT_EQ(world.state->waitingLinkCount(), 3);

    QStringList hosts;
    // Each name is an open row in its own panel: Work and Home for the first two links, Test for
    // the third, so no panel needs unfolding.
    for (const char* profile : {"Work", "Home", "Test"}) {
        // Read before the click, because the choice takes this panel and its label away.
        hosts.append(world.controller->vue()->findChild<QLabel*>(QStringLiteral("hoteDuLien"))->text());
        QPointer<PanneauClavier> before = world.controller->panneau();
        QTest::mouseClick(world.row(QString::fromLatin1(profile)), Qt::LeftButton);
        PanelWorld::settle();
        // After the third choice no link is left and there is no panel to examine, so these checks
        // apply to the first two rounds.
        if (world.controller->panneau()) {
            EXPECT_TRUE(before.isNull()) << "a new panel for the next link";
            EXPECT_FALSE(world.controller->vue()->montrerAutres()) << "and it starts collapsed";
        }
    }
    EXPECT_EQ(hosts, (QStringList{"Link to one.test", "Link to two.test", "Link to three.test"}));
    EXPECT_EQ(world.controller->panneau(), nullptr);
    ASSERT_EQ(world.recorder.delivered.size(), 3);
    EXPECT_EQ(world.recorder.delivered.at(0), qMakePair(QStringLiteral("https://one.test/"), clonePath("Work")));
    EXPECT_EQ(world.recorder.delivered.at(1), qMakePair(QStringLiteral("https://two.test/"), clonePath("Home")));
    EXPECT_EQ(world.recorder.delivered.at(2), qMakePair(QStringLiteral("https://three.test/"), clonePath("Test")));
}

// Each case starts from a fresh panel with the rows Home, Test, Work, numbered 1 to 3 from the
// top, and sends its keys one after the other.
TEST(LinkPanel, IsDrivenFromTheKeyboard)
{
    struct Case {
        const char* what;
        QList<std::pair<int, Qt::KeyboardModifiers>> keys;
        const char* profile; // who gets the link; nullptr: nobody
        bool privateWindow;
    };
    // The arrow cases start on Home. Down, Down, Up visits Test, Work and Test again, and the
    // keypad's Enter then chooses Test; three times Down visits Test and Work and stays on Work
    // instead of wrapping round to Home.
    const Case cases[] = {
        {"Return chooses the first row, which has the focus", {{Qt::Key_Return, Qt::NoModifier}}, "Home", false},
        {"arrows move, Return chooses", {{Qt::Key_Down, Qt::NoModifier}, {Qt::Key_Down, Qt::NoModifier}, {Qt::Key_Up, Qt::NoModifier}, {Qt::Key_Enter, Qt::NoModifier}}, "Test", false},
        {"the arrows stop at the last row", {{Qt::Key_Down, Qt::NoModifier}, {Qt::Key_Down, Qt::NoModifier}, {Qt::Key_Down, Qt::NoModifier}, {Qt::Key_Return, Qt::NoModifier}}, "Work", false},
        {"a number chooses its row", {{Qt::Key_3, Qt::NoModifier}}, "Work", false},
        {"a number past the rows does nothing", {{Qt::Key_9, Qt::NoModifier}}, nullptr, false},
        {"Shift with a number: a private window", {{Qt::Key_2, Qt::ShiftModifier}}, "Test", true},
        {"Shift with Return: a private window", {{Qt::Key_Return, Qt::ShiftModifier}}, "Home", true},
        {"Escape cancels", {{Qt::Key_Escape, Qt::NoModifier}}, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PanelWorld world;
        world.start();
        PanneauClavier* panel = world.link({"Work", "Home", "Test"});
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget(), world.row(QStringLiteral("Home"))) << "the first row has the focus";
        EXPECT_TRUE(KeyboardFocus::shows(world.row(QStringLiteral("Home")))) << "and shows its focus ring";
        // The focus is looked up again for each key, because an arrow moves it to another row and
        // the next key has to arrive there.
        for (const auto& [key, modifiers] : c.keys)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
        PanelWorld::settle();
        // Cases without a receiver check only that nothing was delivered. They say nothing of the
        // panel, as Escape closes it while a number past the rows leaves things as they are.
        if (!c.profile) {
            EXPECT_TRUE(world.recorder.delivered.isEmpty());
            continue;
        }
        ASSERT_EQ(world.recorder.delivered.size(), 1);
        EXPECT_EQ(world.recorder.delivered.first().second, clonePath(QString::fromLatin1(c.profile)));
        EXPECT_EQ(world.controller->panneau(), nullptr);
        // The running profile app's engine gets the link; a private window is asked of Firefox by its own argument.
        ASSERT_EQ(world.recorder.handedOver.size(), 1);
        // Compared for equality, so an ordinary choice must lack the argument just as a choice
        // with Shift must have it.
        EXPECT_EQ(world.recorder.handedOver.first().profileArguments.contains(QStringLiteral("-private-window")),
                  c.privateWindow);
    }
}

TEST(LinkPanel, CopiesTheCleanedLinkAndRemembersAChoiceForTheHost)
{
    PanelWorld world;
    platform::UserDefaults::standard().setValue(QStringLiteral("linkCleanup"),
                                                QVariantMap{{"unwrap", true}, {"stripTracking", true}});
    world.start();
    // Cleaning drops utm_source=mail but has to keep id=4 and the fragment #top, so the clipboard
    // text differs from the routed link by that one parameter.
    world.link({"Work", "Home"}, QStringLiteral("https://news.test/a?id=4&utm_source=mail#top"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    PanelWorld::settle();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("https://news.test/a?id=4#top"));
    EXPECT_EQ(world.controller->panneau(), nullptr) << "copied: the panel closes";
    EXPECT_TRUE(world.recorder.delivered.isEmpty());

    // "Remember for news.test" with the second row: a rule placed first, and the next link goes straight there.
    platform::UserDefaults::standard().setValue(
        QStringLiteral("linkRules"), QVariantList{QVariantMap{{"pattern", "*"}, {"ask", true}}});
    // The host is written with a capital N, while the label and the stored rule use news.test:
    // QUrl lowers the case of a host, so one rule serves both spellings.
    world.link({"Work", "Home"}, QStringLiteral("https://News.test/b"));
    QCheckBox* remember = world.controller->vue()->rememberSwitch();
    ASSERT_TRUE(remember->isVisibleTo(world.controller->panneau()));
    EXPECT_EQ(remember->text(), QStringLiteral("Remember for news.test"));
    remember->setChecked(true);
    // The rows are Home and Work, so 2 chooses Work. The box must be ticked before, since the
    // choice itself ends the panel.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_2);
    PanelWorld::settle();
    const QVariantList rules = platform::UserDefaults::standard().value(QStringLiteral("linkRules")).toList();
    // The catch-all rule that asks is still there, now second. Both rules match news.test, and the
    // link routed below follows the first, so the order decides.
    ASSERT_EQ(rules.size(), 2);
    EXPECT_EQ(rules.first().toMap(),
              (QVariantMap{{"pattern", "news.test"}, {"family", "firefox"}, {"profile", "Work"}}));
    world.recorder.delivered.clear();
    world.state->route(QUrl(QStringLiteral("https://news.test/c")));
    // Checked without settle(): the rule answers at once, although two profile apps are still
    // running and would otherwise bring up the panel.
    ASSERT_EQ(world.recorder.delivered.size(), 1);
    EXPECT_EQ(world.recorder.delivered.first().second, clonePath(QStringLiteral("Work")));
}

TEST(LinkPanel, AvatarsShowThePhotoElseTheColourElseGray)
{
    PanelWorld world;
    QImage photo(64, 64, QImage::Format_RGB32);
    photo.fill(QColor(0, 160, 0));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "PNG");
    // Home gets both a photo and a colour, Work only a colour and Test neither, which gives one
    // profile for each step of the fallback. The values are stored before start(), so the rows are
    // built with them.
    QLRProfileColors::setPhotoData(png, firefox().storageKey(QStringLiteral("Home")));
    QLRProfileColors::setColor(QColor(220, 0, 0), firefox().storageKey(QStringLiteral("Home")));
    QLRProfileColors::setColor(QColor(220, 0, 0), firefox().storageKey(QStringLiteral("Work")));
    world.start();
    world.link({"Work", "Home", "Test"});

    const auto centrePixel = [&](const QString& profile) {
        // Beside the centre, where neither an initial nor an emoji is drawn.
        AvatarDisc* disc = world.row(profile)->findChild<AvatarDisc*>();
        // Four pixels in from the left edge at half height: still inside the disc, but clear of
        // whatever is drawn in its middle.
        return disc->grab().toImage().pixelColor(4, AvatarDisc::kSide / 2);
    };
    EXPECT_EQ(centrePixel(QStringLiteral("Home")), QColor(0, 160, 0)) << "the photo wins over the colour";
    EXPECT_EQ(centrePixel(QStringLiteral("Work")), QColor(220, 0, 0));
    const QColor gray = centrePixel(QStringLiteral("Test"));
    // Gray at 40 % over the white panel: a light, neutral gray.
    EXPECT_NEAR(gray.red(), gray.green(), 4);
    EXPECT_NEAR(gray.red(), gray.blue(), 4);
    // White shows through at 60 %, which alone gives 0.6 × 255 = 153, so no such gray can be
    // darker than that. The upper bound keeps the disc distinguishable from the white around it.
    EXPECT_GT(gray.red(), 150);
    EXPECT_LT(gray.red(), 240);
}

TEST(LinkPanel, FollowsTheLanguageAtOnce)
{
    PanelWorld world;
    world.start();
    PanneauClavier* panel = world.link({"Work", "Home"});
    ASSERT_NE(panel, nullptr);
    // The labels are collected once and only their texts are read again later, so the check passes
    // only if the existing labels are retranslated in place.
    QList<QLabel*> labels = world.controller->vue()->findChildren<QLabel*>();
    const auto texts = [&] {
        QStringList out;
        for (QLabel* label : labels)
            out.append(label->text());
        return out;
    };
    EXPECT_TRUE(texts().contains(QStringLiteral("Open link in…")));

    const QPoint centre = panel->geometry().center();
    world.locale->setLanguageCode(QStringLiteral("de"));
    PanelWorld::settle();
    EXPECT_TRUE(texts().contains(Tr::openLinkTitle.de));
    EXPECT_TRUE(texts().contains(Tr::openLinkMessage.de));
    EXPECT_EQ(world.button("annuler")->text(), Tr::cancel.de);
    EXPECT_EQ(world.button("autresProfils")->text(), Tr::otherProfiles.de);
    // German texts may need another height, and the open panel has to follow its content while
    // keeping its centre.
    EXPECT_EQ(panel->height(), world.controller->vue()->tailleVoulue().height());
    EXPECT_LE((panel->geometry().center() - centre).manhattanLength(), 1);
}

/*
 * Starts the application in a sandbox and checks its windows, menus and link handling from
 * outside, then tests the About and Help views on their own. AppWorld owns the sandbox, the link
 * channel and the app, and waits for the clone queue before a test begins. Requests go in through
 * the channel, the menus or openWindow, and the results are read from the windows after the event
 * loop has run. The published model, CorvelleDelegate::state, is shared by the whole process, so
 * one application lives at a time.
 */
#include "app/CorvelleApp.h"
#include "app/CorvelleCommands.h"
#include "app/CorvelleDelegate.h"
#include "app/MainWindow.h"
#include "app/updates/StandardUpdaterController.h"
#include "app/views/AboutView.h"
#include "app/views/DeveloperCard.h"
#include "app/views/HelpView.h"
#include "i18n/LocaleStore.h"
#include "menubar/LigneMenuVue.h"
#include "menubar/MenuBarController.h"
#include "model/AppState.h"
#include "platform/LinkChannel.h"
#include "platform/SerialQueue.h"
#include "support/Sandbox.h"
#include "ui/ContentView.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QWidgetAction>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// The whole application in a sandbox, with a link channel of its own.
struct AppWorld {
    // The order of the members matters: the channel's path comes from the sandbox, and the app
    // uses the channel and writes to the two lists through its creation hook.
    Sandbox sandbox;
    platform::LinkChannel channel{sandbox.root() + QStringLiteral("/links.sock")};
    QStringList created;
    QList<bool> modelPublishedAtCreation;
    std::optional<CorvelleApp> app;

    AppWorld()
    {
        // As the program runs: closing the main window does not quit.
        QApplication::setQuitOnLastWindowClosed(false);
        // Called with the name of each object the app creates; noting at that moment whether the
        // model is published shows the order of the two.
        app.emplace(channel, [this](const QString& name) {
            created << name;
            modelPublishedAtCreation << !CorvelleDelegate::state.isNull();
        });
        // Work queued by the start is finished here, so that it does not run into the test's own
        // steps.
        app->state().cloneQueue().waitUntilIdle();
    }
    ~AppWorld()
    {
        // The app ends while the channel and the sandbox are still there; the turn of the event
        // loop then handles what its end left posted.
        app.reset();
        QTest::qWait(0);
    }

    int topLevelsNamed(const QString& name) const
    {
        int count = 0;
        // A comparison counts as 1 or 0, so the sum is the number of top-level widgets of that
        // name, hidden ones included.
        for (QWidget* widget : QApplication::topLevelWidgets())
            count += widget->objectName() == name;
        return count;
    }

    QStringList menuTitles(QMenu& menu) const
    {
        QStringList titles;
        for (QAction* action : menu.actions())
            if (!action->isSeparator())
                titles << action->text();
        return titles;
    }
};

} // namespace

TEST(CorvelleApp, CreatesItsObjectsOnceInOrderThenPublishesTheModelAndOpensTheMainWindow)
{
    AppWorld world;
    EXPECT_EQ(world.created, (QStringList{"delegate", "updaterController", "state", "locale", "barre", "lienPanneau"}));
    // Six names and six times false: at none of the creations was the model published, yet the
    // next line finds it there.
    EXPECT_EQ(world.modelPublishedAtCreation, QList<bool>(6, false)) << "the delegate learns of the model last";
    EXPECT_EQ(CorvelleDelegate::state.data(), &world.app->state());
    QWidget* main = world.app->window(QStringLiteral("main"));
    ASSERT_TRUE(main);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Corvelle"));
}

TEST(CorvelleApp, AboutAndHelpExistOnceAndComeForwardWhenAskedAgain)
{
    AppWorld world;
    // The main content's help button asks for the Help window.
    emit static_cast<ContentView*>(world.app->mainWindow().content())->openWindowRequested(QStringLiteral("help"));
    EXPECT_TRUE(world.app->window(QStringLiteral("help")));
    // Help is already open from the button and About is not, so the first call below meets both an
    // existing window and a missing one.
    for (const QString id : {QStringLiteral("about"), QStringLiteral("help")}) {
        world.app->openWindow(id);
        // A QPointer turns null when its window is deleted, so the comparison below also fails if
        // the window was replaced by another.
        QPointer<QWidget> first = world.app->window(id);
        ASSERT_TRUE(first) << id.toStdString();
        // Minimised first, so that asking again has to bring the window forward and not just find
        // it.
        first->showMinimized();
        world.app->openWindow(id);
        EXPECT_EQ(world.app->window(id), first.data()) << id.toStdString();
        EXPECT_EQ(world.topLevelsNamed(id), 1) << id.toStdString();
        EXPECT_TRUE(first->isVisible() && !first->isMinimized()) << id.toStdString();
    }

    // A closed About window is made afresh, its developer card folded again.
    auto* card = world.app->window(QStringLiteral("about"))->findChild<DeveloperCard*>();
    ASSERT_TRUE(card);
    card->toggle();
    world.app->window(QStringLiteral("about"))->close();
    QTest::qWait(0);
    // Deletions put off with deleteLater wait for their event; sending it by hand makes the closed
    // window go before the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(world.app->window(QStringLiteral("about")));
    world.app->openWindow(QStringLiteral("about"));
    ASSERT_TRUE(world.app->window(QStringLiteral("about")));
    EXPECT_FALSE(world.app->window(QStringLiteral("about"))->findChild<DeveloperCard*>()->showDeveloper());
}

TEST(CorvelleApp, ClosedMainWindowComesBackOnReopenButNotWithin2SecondsOfALink)
{
    AppWorld world;
    // The clock moves by hand, so the 2 s rule is tested with exact distances: a link at 0, a
    // reopen at 1.5 s and another at 3 s.
    CorvelleDelegate::TimePoint now{std::chrono::hours(1000)};
    world.app->delegate().setClock([&now] { return now; });
    QWidget* main = world.app->window(QStringLiteral("main"));
    QTest::qWait(0); // the second link registration
    main->close();
    ASSERT_FALSE(main->isVisible());

    world.channel.post({QStringLiteral("https://example.org/page")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return world.app->delegate().dernierLien().has_value(); }, 5000));
    EXPECT_FALSE(main->isVisible()) << "a link brings up no window";

    now += 1500ms;
    world.channel.post({});
    // That nothing happens cannot be waited for, so the request gets a fixed 200 ms to take
    // effect.
    QTest::qWait(200);
    EXPECT_FALSE(main->isVisible()) << "reopen refused within 2 s of the link";

    // The refused request did not start a new period: this one comes 1.5 s after it and is
    // accepted, since it is 3 s after the link.
    now += 1500ms;
    world.channel.post({});
    EXPECT_TRUE(QTest::qWaitFor([&] { return main->isVisible(); }, 5000)) << "3 s after the link, reopen brings it back";

    main->close();
    world.app->barre().ouvrir();
    EXPECT_TRUE(QTest::qWaitFor([&] { return main->isVisible(); }, 5000)) << "Open Corvelle in the tray brings it back";
}

TEST(CorvelleApp, CommandsFollowTheLanguageAndTheUpdaterInBothMenus)
{
    AppWorld world;
    world.app->locale().setLanguageCode(QStringLiteral("de"));
    QMenu& menu = *world.app->mainWindow().commandsMenu();
    EXPECT_EQ(world.menuTitles(menu), (QStringList{"Über Corvelle", "Nach Updates suchen…", "Corvelle-Hilfe"}));
    for (QAction* action : menu.actions())
        if (!action->isSeparator())
            EXPECT_FALSE(action->icon().isNull()) << action->text().toStdString();

    // Before the updater has started the check is disabled; it turns on by itself.
    Updater& updater = world.app->updaterController().updater();
    // A second set of commands, made in German and built into an empty menu after the change to
    // English; its window callback does nothing, as no window is opened from here.
    QMenu fresh;
    CorvelleCommands commands([](const QString&) {}, world.app->locale(), updater);
    world.app->locale().setLanguageCode(QStringLiteral("en"));
    EXPECT_EQ(world.menuTitles(menu), (QStringList{"About Corvelle", "Check for Updates…", "Corvelle Help"}));
    commands.build(fresh);
    // The second action is the update check. It is taken before the wait, so the same action has
    // to become enabled without the menu being built again.
    QAction* check = fresh.actions().at(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return updater.canCheckForUpdates(); }, 5000));
    EXPECT_TRUE(check->isEnabled());

    // The tray menu shows the same commands as rows above "Open Corvelle".
    QMenu& tray = *world.app->barre().menu();
    // Brings the rows up to date before they are read; the menu is not opened in this test.
    world.app->barre().menuNeedsUpdate();
    QStringList rows;
    for (QAction* action : tray.actions())
        if (auto* widgetAction = qobject_cast<QWidgetAction*>(action))
            if (auto* row = qobject_cast<LigneMenuVue*>(widgetAction->defaultWidget()))
                rows << row->titre();
    // Rows that depend on the state may stand above, so the last five are compared; with fewer
    // than five the start index would be negative.
    ASSERT_GE(rows.size(), 5);
    EXPECT_EQ(rows.mid(rows.size() - 5),
              (QStringList{"About Corvelle", "Check for Updates…", "Corvelle Help", "Open Corvelle", "Quit Corvelle"}));

    // Choosing About from the main window's menu opens the About window.
    menu.actions().at(0)->trigger();
    EXPECT_TRUE(world.app->window(QStringLiteral("about")));
}

TEST(AboutView, VersionBadgeFallsBackFromShortVersionToBundleVersionTo300)
{
    Sandbox sandbox;
    LocaleStore locale;
    locale.setLanguageCode(QStringLiteral("en"));
    // The number 7 in the third case is not text, so it counts as absent and the bundle version 42
    // is shown.
    const struct {
        const char* what;
        QVariantMap info;
        const char* badge;
    } cases[] = {
        {"short version", {{"CFBundleShortVersionString", "2.4.1"}, {"CFBundleVersion", "42"}}, "Version 2.4.1"},
        {"bundle version only", {{"CFBundleVersion", "42"}}, "Version 42"},
        {"short version not a string", {{"CFBundleShortVersionString", 7}, {"CFBundleVersion", "42"}}, "Version 42"},
        {"neither", {}, "Version 3.0.0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AboutView(locale, c.info).versionBadgeText(), QString::fromUtf8(c.badge)) << c.what;

    locale.setLanguageCode(QStringLiteral("es"));
    AboutView spanish(locale, {{"CFBundleVersion", "42"}});
    EXPECT_EQ(spanish.versionBadgeText(), QStringLiteral("Versión 42"));
    EXPECT_EQ(spanish.creditLink().query(), QStringLiteral("lang=es"));
    QUrl opened;
    // With this opener the address lands in a variable and no browser is started.
    spanish.setLinkOpener([&opened](const QUrl& url) { opened = url; });
    spanish.openCreditLink();
    EXPECT_EQ(opened, spanish.creditLink());
}

TEST(AboutView, DeveloperCardUnfoldsAndFoldsBackOnTheHeader)
{
    Sandbox sandbox;
    LocaleStore locale;
    AboutView about(locale, {});
    // isVisible is true only when the parents are shown too, so the view has to be on screen for
    // the checks of the details.
    about.show();
    DeveloperCard* card = about.developerCard();
    EXPECT_FALSE(card->showDeveloper());
    EXPECT_FALSE(card->details()->isVisible());
    QTest::mouseClick(card->header(), Qt::LeftButton);
    // Jumps to the end of the fold, so that the visibility can be read without waiting for the
    // animation.
    card->finishAnimation();
    EXPECT_TRUE(card->showDeveloper());
    EXPECT_TRUE(card->details()->isVisible());
    QTest::mouseClick(card->header(), Qt::LeftButton);
    card->finishAnimation();
    EXPECT_FALSE(card->showDeveloper());
    EXPECT_FALSE(card->details()->isVisible());
}

TEST(HelpView, EightSectionsIn520By600WhateverTheLanguageAndRedrawnOnChange)
{
    Sandbox sandbox;
    LocaleStore locale;
    locale.setLanguageCode(QStringLiteral("fr"));
    HelpView help(locale);
    help.show();
    EXPECT_EQ(help.size(), QSize(520, 600));
    ASSERT_EQ(help.sectionViews().size(), 8);
    EXPECT_EQ(help.titleText(), QStringLiteral("Aide Corvelle"));
    EXPECT_GT(help.widget()->sizeHint().height(), 600) << "longer than the window: it scrolls";

    // The same view is kept while the language changes: title and sections have to follow, the
    // size must not.
    locale.setLanguageCode(QStringLiteral("de"));
    EXPECT_EQ(help.size(), QSize(520, 600));
    EXPECT_EQ(help.titleText(), QStringLiteral("Corvelle-Hilfe"));
    EXPECT_EQ(help.sectionViews().at(7)->title(), QStringLiteral("Fehlerbehebung"));
}

// "Make Corvelle the default browser" in the window and the tray, run through
// the desktop's xdg-settings (a fake one on PATH here), and the header's menu
// of the program's commands.
#include "app/CorvelleApp.h"
#include "app/DesktopIntegration.h"
#include "app/MainWindow.h"
#include "i18n/LocaleStore.h"
#include "menubar/LigneMenuVue.h"
#include "menubar/MenuBarController.h"
#include "links/LinkRules.h"
#include "model/AppState.h"
#include "platform/DefaultBrowser.h"
#include "platform/LinkChannel.h"
#include "platform/UserDefaults.h"
#include "platform/SerialQueue.h"
#include "style/CircleIconButton.h"
#include "support/Sandbox.h"
#include "ui/ContentHeader.h"
#include "ui/ContentView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QWidgetAction>
#include <gtest/gtest.h>

namespace {

// A desktop whose xdg-settings answers from a file and records each call.
// `answer` is what `check` prints; `set` writes "yes" there, or fails with
// a message when the file "refuse" exists.
struct FakeDesktop {
    // First, because the three paths below are taken from its root.
    Sandbox sandbox;
    QString tools = sandbox.root() + QStringLiteral("/tools");
    QString answer = sandbox.root() + QStringLiteral("/answer");
    QString calls = sandbox.root() + QStringLiteral("/calls");

    // Everything is in place when the constructor ends, so a program started afterwards finds the
    // fake tool first. The script notes its arguments before it looks at them, so a refused set is
    // recorded as well.
    explicit FakeDesktop(const QByteArray& initial = "no")
    {
        const QByteArray root = sandbox.root().toUtf8();
        Sandbox::writeFile(tools + QStringLiteral("/xdg-settings"),
                           "#!/bin/sh\n"
                           "echo \"$*\" >> '" + root + "/calls'\n"
                           "case \"$1\" in\n"
                           "check) cat '" + root + "/answer' ;;\n"
                           "set) if [ -e '" + root + "/refuse' ]; then echo 'xdg-settings: unknown desktop environment' >&2; exit 3; fi\n"
                           "     echo yes > '" + root + "/answer' ;;\n"
                           "esac\n");
        QFile::setPermissions(tools + QStringLiteral("/xdg-settings"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        Sandbox::writeFile(answer, initial + "\n");
        // The fake goes in front of the old PATH and does not replace it, since the script itself
        // needs cat from there.
        sandbox.setEnv("PATH", tools + QStringLiteral(":") + qEnvironmentVariable("PATH"));
    }
    void refuse() const { Sandbox::writeFile(sandbox.root() + QStringLiteral("/refuse"), "1"); }
    // One entry per call, its arguments joined by spaces as the shell's $* gives them, oldest
    // first.
    QStringList recorded() const
    {
        return QString::fromUtf8(Sandbox::readFile(calls)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
};

// The application on top of the fake desktop. The desktop is the first member, so its xdg-settings
// is on PATH before the app starts and asks.
struct AppOnDesktop {
    FakeDesktop desktop;
    platform::LinkChannel channel{desktop.sandbox.root() + QStringLiteral("/links.sock")};
    std::optional<CorvelleApp> app;

    explicit AppOnDesktop(const QByteArray& initial = "no") : desktop(initial)
    {
        QApplication::setQuitOnLastWindowClosed(false);
        app.emplace(channel);
        app->state().cloneQueue().waitUntilIdle();
        app->locale().setLanguageCode(QStringLiteral("en"));
    }
    ~AppOnDesktop()
    {
        app.reset();
        QTest::qWait(0);
    }
    // The cast is unchecked and relies on the main window's content being a ContentView.
    ContentView& content() { return *static_cast<ContentView*>(app->mainWindow().content()); }
    QStringList trayRows()
    {
        // The tray builds its rows for the current state, so they are refreshed before each
        // reading; a list kept from earlier may be out of date.
        app->barre().menuNeedsUpdate();
        QStringList rows;
        for (QAction* action : app->barre().menu()->actions())
            if (auto* widgetAction = qobject_cast<QWidgetAction*>(action))
                if (auto* row = qobject_cast<LigneMenuVue*>(widgetAction->defaultWidget()))
                    rows << row->titre();
        return rows;
    }
    // Waits until no call to the desktop's tool is under way and gives false after 10 s. Tests
    // assert on it, as the offer depends on the answer.
    bool settled()
    {
        return QTest::qWaitFor([&] { return !app->defaultBrowser().busy(); }, 10000);
    }
};

const QString kOffer = QStringLiteral("Make Corvelle the default browser");

} // namespace

TEST(DefaultBrowser, OfferedWhileNotTheDefaultThenMadeSoThroughTheDesktopsTool)
{
    AppOnDesktop world;
    ASSERT_TRUE(world.settled());
    QAbstractButton* offer = world.content().defaultBrowserButton();
    EXPECT_FALSE(offer->isHidden());
    EXPECT_EQ(offer->text(), kOffer);
    // value(0) gives an empty string for an empty list, so a missing row fails the comparison and
    // does not crash the test.
    EXPECT_EQ(world.trayRows().value(0), kOffer);
    EXPECT_EQ(world.desktop.recorded().value(0),
              QStringLiteral("check default-web-browser ") + programDesktopEntryName());

    QTest::mouseClick(offer, Qt::LeftButton);
    // The click returns before the tool has finished; the alert is the sign that the outcome is
    // known.
    ASSERT_TRUE(QTest::qWaitFor([&] { return world.app->mainWindow().defaultBrowserAlert(); }, 10000));
    ASSERT_TRUE(world.settled());
    EXPECT_TRUE(world.desktop.recorded().contains(QStringLiteral("set default-web-browser ") + programDesktopEntryName()));
    EXPECT_EQ(world.app->mainWindow().defaultBrowserAlert()->text(), QStringLiteral("Corvelle is the default browser"));
    // The alert offers the every-browser switch, off as it was; ticking it is saved at once.
    QCheckBox* everyBrowser = world.app->mainWindow().defaultBrowserAlert()->checkBox();
    // The checkbox is used right below, so the test stops here if the alert has none.
    ASSERT_NE(everyBrowser, nullptr);
    EXPECT_EQ(everyBrowser->text(), QStringLiteral("Every open profile, every browser"));
    EXPECT_FALSE(everyBrowser->isChecked());
    everyBrowser->click();
    // Read back from the stored settings while the alert is still open, so the choice does not
    // depend on how it is closed.
    EXPECT_TRUE(links::readLinkSettings(platform::UserDefaults::standard()).everyBrowser);
    // The fake's set has written yes, so window and tray both drop the offer without a restart.
    EXPECT_TRUE(offer->isHidden()) << "the default needs no offer";
    EXPECT_FALSE(world.trayRows().contains(kOffer));
}

TEST(DefaultBrowser, RefusalIsToldWithTheToolsWordsAndTheOfferStays)
{
    AppOnDesktop world;
    ASSERT_TRUE(world.settled());
    // Set after the first check has ended: the check still answers no and the offer appears, and
    // the refusal meets the set alone.
    world.desktop.refuse();
    // From the tray this time.
    world.app->barre().menuNeedsUpdate();
    // The row is found by its title, as its place in the menu is not fixed here. If it were
    // missing nothing would be triggered, and the wait for the alert would fail.
    for (QAction* action : world.app->barre().menu()->actions())
        if (auto* widgetAction = qobject_cast<QWidgetAction*>(action))
            if (auto* row = qobject_cast<LigneMenuVue*>(widgetAction->defaultWidget()); row && row->titre() == kOffer)
                row->declencher();
    ASSERT_TRUE(QTest::qWaitFor([&] { return world.app->mainWindow().defaultBrowserAlert(); }, 10000));
    ASSERT_TRUE(world.settled());
    QMessageBox* alert = world.app->mainWindow().defaultBrowserAlert();
    EXPECT_EQ(alert->text(), QStringLiteral("Corvelle could not become the default browser"));
    // The script's stderr line has to reach the user; contains leaves room for other words around
    // it.
    EXPECT_TRUE(alert->informativeText().contains(QStringLiteral("unknown desktop environment")));
    EXPECT_EQ(alert->checkBox(), nullptr) << "nothing to offer while links do not come here";
    QAbstractButton* offer = world.content().defaultBrowserButton();
    EXPECT_FALSE(offer->isHidden());
    // The button has to be usable again after the failure, so that the user can try once more.
    EXPECT_TRUE(offer->isEnabled());
}

TEST(DefaultBrowser, NothingOfferedWhenAlreadyTheDefaultOrTheDesktopGivesNoAnswer)
{
    // The second answer is neither yes nor no. It is treated as unknown, and an unknown state
    // brings no offer, just like yes.
    for (const QByteArray answer : {QByteArray("yes"), QByteArray("xdg-settings: unknown desktop")}) {
        // Made inside the loop, so the first application is gone before the second starts.
        AppOnDesktop world(answer);
        ASSERT_TRUE(world.settled());
        EXPECT_TRUE(world.content().defaultBrowserButton()->isHidden()) << answer.constData();
        EXPECT_FALSE(world.trayRows().contains(kOffer)) << answer.constData();
    }
}

TEST(HeaderMenu, HoldsTheTraysFixedCommandsInOrderThenQuitAndOpensUnderItsButton)
{
    // Already the default, so the tray has no offer row; the header's menu holds fixed commands,
    // and such a row would make the two lists differ.
    AppOnDesktop world("yes");
    MainWindow& window = world.app->mainWindow();
    window.show();
    QMenu* menu = window.headerMenu();
    QStringList titles;
    for (QAction* action : menu->actions())
        if (!action->isSeparator())
            titles << action->text();
    QStringList tray = world.trayRows();
    // This row is for the tray alone: the header's menu sits in the window it would open.
    tray.removeAll(QStringLiteral("Open Corvelle"));
    // The first comparison ties the two menus together, the second fixes the words and their
    // order.
    EXPECT_EQ(titles, tray);
    EXPECT_EQ(titles, (QStringList{"About Corvelle", "Check for Updates…", "Corvelle Help", "Quit Corvelle"}));

    QTest::mouseClick(world.content().header()->menuButton(), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000));
    // Triggering an action from code does not close an open menu as a click would, so it is hidden
    // by hand.
    menu->actions().at(0)->trigger();
    menu->hide();
    EXPECT_TRUE(world.app->window(QStringLiteral("about")));

    // The same menu object is read again: its texts change in place, and the last one is still the
    // command to quit.
    world.app->locale().setLanguageCode(QStringLiteral("de"));
    EXPECT_EQ(menu->actions().constLast()->text(), QStringLiteral("Corvelle beenden"));
}

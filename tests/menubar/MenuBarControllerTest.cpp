/*
 * Drives a MenuBarController built on an AppState and a LocaleStore, and checks what its QMenu
 * holds and what its calls bring about. World keeps these parts together: a test first prepares
 * bundles, profile files and language, then calls start(), then open(), which has the menu filled
 * and returns it as lines of text. Other tests call the controller directly and look for the
 * outcome in signals, in the journal file, on stderr or in the log of a fake engine. The placement
 * test needs no World, since it gives plain rectangles to a static function.
 */
#include "i18n/LocaleStore.h"
#include "i18n/Tr.h"
#include "menubar/JournalMenu.h"
#include "menubar/LigneMenuVue.h"
#include "menubar/MenuBarController.h"
#include "model/AppState.h"
#include "platform/UserDefaults.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QMenu>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QWidgetAction>

#include <gtest/gtest.h>

// GoogleTest finds this printer by argument-dependent lookup, so it must stay in the global
// namespace beside QString. Moved into the anonymous namespace below, it would be ignored and
// failed comparisons would no longer show readable text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// The lookup result is dereferenced at once, so id must name a known family.
const AppFamily& family(const char* id)
{
    return *AppFamilies::byId(QString::fromLatin1(id));
}

// Gives null for separators, headers and plain items, which carry no LigneMenuVue. describe() and
// tooltips() count on that null to tell rows from other actions.
LigneMenuVue* rowOf(QAction* action)
{
    auto* widgetAction = qobject_cast<QWidgetAction*>(action);
    return widgetAction ? qobject_cast<LigneMenuVue*>(widgetAction->defaultWidget()) : nullptr;
}

// The menu as lines: "---" separators, "# label" headers, "row: title" rows
// (with " •" when open), "off: text" disabled items.
QStringList describe(QMenu* menu)
{
    QStringList out;
    for (QAction* action : menu->actions()) {
        // The order of the branches matters: a header is told apart only by its dynamic property,
        // so it has to be caught before the last branch, which would print it as an item.
        if (action->isSeparator())
            out << QStringLiteral("---");
        else if (action->property("corvelleSectionHeader").toBool())
            out << QStringLiteral("# ") + action->text();
        else if (LigneMenuVue* row = rowOf(action))
            out << QStringLiteral("row: ") + row->titre() + (row->ouvert() ? QStringLiteral(" •") : QString());
        else
            out << (action->isEnabled() ? QStringLiteral("item: ") : QStringLiteral("off: ")) + action->text();
    }
    return out;
}

QStringList tooltips(QMenu* menu)
{
    QStringList out;
    // Rows without a tooltip are left out, so the result can be shorter than the list of rows: the
    // two closing rows (open and quit) do not appear in it.
    for (QAction* action : menu->actions())
        if (LigneMenuVue* row = rowOf(action); row && !row->toolTip().isEmpty())
            out << row->toolTip();
    return out;
}

// Members are destroyed in reverse order: the controller first, then the locale and the state it
// was built from, and the sandbox last. Keep this order when adding a member.
struct World {
    Sandbox sandbox;
    std::unique_ptr<AppState> state;
    LocaleStore locale;
    std::unique_ptr<MenuBarController> controller;

    // Kept apart from construction so that a test can set up bundles, profile files and the
    // language before the state is built. The state comes first because the controller is given a
    // reference to it.
    void start()
    {
        state = std::make_unique<AppState>();
        controller = std::make_unique<MenuBarController>(*state, locale);
    }
    // Emits aboutToShow by hand, so the menu is filled without appearing on screen. The actions
    // are read straight afterwards, which requires the controller to fill the menu within the
    // signal and not later.
    QStringList open()
    {
        emit controller->menu()->aboutToShow();
        return describe(controller->menu());
    }
};

} // namespace

TEST(MenuBarController, NoProfileAnywhere)
{
    World world;
    // The expected lines are English literals, so the language is fixed before the menu is filled.
    world.locale.setLanguage(Language::en);
    world.start();
    EXPECT_EQ(world.open(), (QStringList{"off: No profile in this browser.", "---", "row: Open Corvelle", "row: Quit Corvelle"}));
}

TEST(MenuBarController, OneFamilyHasNoHeaderAndPlainTooltips)
{
    World world;
    world.sandbox.addBundle(QStringLiteral("Firefox"));
    Sandbox::writeProfilesIni(family("firefox").profilesIniPath(), {"Perso", "Travail"});
    world.start();
    // The nickname matches the name of the first profile except for case, so the row adds the real
    // name in brackets. The emoji goes into the title but not into the tooltip.
    world.state->setPseudo(QStringLiteral("perso"), QStringLiteral("Travail"));
    world.state->setEmoji(QStringLiteral("🦊"), QStringLiteral("Travail"));

    const QString open = world.locale.t(Tr::openCorvelle);
    const QString quit = world.locale.t(Tr::quitCorvelle);
    EXPECT_EQ(world.open(), (QStringList{"row: Perso", "row: 🦊 perso (Travail)", "---", "row: " + open, "row: " + quit}));
    EXPECT_EQ(tooltips(world.controller->menu()), (QStringList{"Perso", "perso — Travail"}));

    // Rebuilt at every opening: a profile added meanwhile shows up.
    Sandbox::writeProfilesIni(family("firefox").profilesIniPath(), {"Perso", "Travail", "Zed"});
    // Three profiles, one separator and the two closing rows make 3 + 1 + 2 = 6 lines.
    EXPECT_EQ(world.open().size(), 6);
}

TEST(MenuBarController, TwoFamiliesGetHeadersSeparatorsAndLabelledTooltips)
{
    World world;
    world.sandbox.addBundle(QStringLiteral("Firefox"));
    world.sandbox.addBundle(QStringLiteral("Brave Browser"));
    Sandbox::writeProfilesIni(family("firefox").profilesIniPath(), {"Perso"});
    // For this family a folder is enough to make a profile, where the other one lists its profiles
    // in an ini file.
    QDir().mkpath(family("brave").userDataDir(QStringLiteral("Banque")));
    world.locale.setLanguage(Language::en);
    world.start();

    EXPECT_EQ(world.open(), (QStringList{"# Firefox", "row: Perso", "---", "# Brave", "row: Banque", "---",
                                         "row: Open Corvelle", "row: Quit Corvelle"}));
    EXPECT_EQ(tooltips(world.controller->menu()), (QStringList{"Firefox · Perso", "Brave · Banque"}));
}

TEST(MenuBarController, RowsShowOpenProfilesAndTheirThumbnails)
{
    World world;
    world.start();
    QImage photo(30, 20, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    // Each profile lacks what the one before it relied on: photo and colour, then colour alone,
    // then neither. Only the first has a pid, and only its row is marked with " •".
    AppState::ProfilDeMenu open{family("firefox"), QStringLiteral("Open"), 4242, {}, {}, photo, Qt::red};
    AppState::ProfilDeMenu coloured{family("firefox"), QStringLiteral("Coloured"), std::nullopt, {}, {}, std::nullopt, Qt::red};
    AppState::ProfilDeMenu plain{family("firefox"), QStringLiteral("Plain"), std::nullopt, {}, {}, std::nullopt, std::nullopt};
    // The source is called when the menu is filled and captures the three profiles by reference,
    // so they must outlive the last opening.
    world.controller->setSourceDesSections([&] { return QList<AppState::FamilleDeMenu>{{family("firefox"), {open, coloured, plain}}}; });
    const QStringList lines = world.open();
    // Stops the test here if rows are missing, since the code below indexes the first three
    // actions.
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.mid(0, 3), (QStringList{"row: Open •", "row: Coloured", "row: Plain"}));

    const QList<QAction*> actions = world.controller->menu()->actions();
    // Samples the middle pixel, which lies inside the round thumbnail whatever its size. The row
    // must have a thumbnail, as the result is dereferenced unchecked.
    const auto centre = [](LigneMenuVue* row) {
        const QImage& image = *row->vignette();
        return image.pixelColor(image.width() / 2, image.height() / 2);
    };
    EXPECT_EQ(centre(rowOf(actions[0])), QColor(Qt::darkCyan)) << "photo first";
    EXPECT_EQ(centre(rowOf(actions[1])), QColor(Qt::red)) << "then the colour";
    const QImage symbol = *rowOf(actions[2])->vignette();
    // The symbol has no single pixel that is sure to be covered, so the test counts them: more
    // than one eighth must be inked, which for a 16 by 16 image means more than 32 of 256.
    int inked = 0;
    for (int y = 0; y < symbol.height(); ++y)
        for (int x = 0; x < symbol.width(); ++x)
            inked += symbol.pixelColor(x, y).alpha() > 64; // the secondary label colour is half transparent
    EXPECT_GT(inked, symbol.width() * symbol.height() / 8) << "else the person symbol";
}

TEST(MenuBarController, HighlightFollowsTheMenuAndClearsOnClose)
{
    World world;
    world.start();
    world.open();
    QList<LigneMenuVue*> rows;
    QList<QAction*> rowActions;
    for (QAction* action : world.controller->menu()->actions())
        if (LigneMenuVue* row = rowOf(action)) {
            rows << row;
            rowActions << action;
        }
    // Without profiles only the open and quit rows carry a LigneMenuVue; the "no profile" text and
    // the separator do not.
    ASSERT_EQ(rows.size(), 2);
    // The first row is highlighted by hand, so the call below has to do both halves of the move:
    // clear the old row and mark the new one.
    rows[0]->poserSurvol(true);
    world.controller->menuWillHighlight(rowActions[1]);
    EXPECT_FALSE(rows[0]->survol());
    EXPECT_TRUE(rows[1]->survol());
    world.controller->menuDidClose();
    EXPECT_FALSE(rows[1]->survol());
}

TEST(MenuBarController, KeyboardChoiceTriggersTheRow)
{
    World world;
    world.start();
    world.open();
    // The quit row is last, so size() - 2 is the open row. An index off by one would choose quit
    // instead.
    QAction* openRow = world.controller->menu()->actions().at(world.controller->menu()->actions().size() - 2);
    QSignalSpy reopen(world.controller.get(), &MenuBarController::reouvertureDemandee);
    world.controller->entreeChoisie(openRow);
    // The row is marked at once but its action must come later: wait() counts only signals emitted
    // while it runs, so one sent inside entreeChoisie() would make the check below fail.
    EXPECT_TRUE(rowOf(openRow)->declenche());
    // With no window of ours, "Open Corvelle" asks the application layer to reopen.
    EXPECT_TRUE(reopen.wait(2000));
}

TEST(MenuBarController, OuvrirWithoutWindowsAsksForAReopeningAndJournalsOnce)
{
    World world;
    world.start();
    QSignalSpy reopen(world.controller.get(), &MenuBarController::reouvertureDemandee);
    world.controller->ouvrir();
    // Unlike a keyboard choice, a direct call emits before it returns, so no waiting is needed.
    EXPECT_EQ(reopen.count(), 1);
    const QStringList lines = QString::fromUtf8(Sandbox::readFile(JournalMenu::path())).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" ouvrir() : caché=false fenêtres=0"))) << lines[0].toStdString();
}

TEST(MenuBarController, OuvrirBringsTheMainWindowForwardTwice)
{
    World world;
    world.start();
    // Two windows are open and the larger, minimised one must be picked, although the small one
    // was shown first. The journal still counts both, as "fenêtres=2".
    QWidget small;
    small.resize(150, 100);
    small.show();
    QWidget main;
    main.setObjectName(QStringLiteral("main"));
    main.resize(600, 400);
    main.showMinimized();

    world.controller->ouvrir();
    // Four lines are due: the call, the window picked, and one after each of the two delays.
    // qWaitFor() keeps the event loop running meanwhile, without which delayed steps could not
    // take place.
    EXPECT_TRUE(QTest::qWaitFor([] {
        return QString::fromUtf8(Sandbox::readFile(JournalMenu::path())).count('\n') >= 4;
    }, 3000));
    QStringList lines = QString::fromUtf8(Sandbox::readFile(JournalMenu::path())).split('\n', Qt::SkipEmptyParts);
    // The stamp takes 10 characters for the date, 8 for the time, 5 for the offset and 3 spaces,
    // 26 in all.
    for (QString& line : lines)
        line = line.mid(26); // drop "yyyy-MM-dd HH:mm:ss +0000 "
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("ouvrir() : caché=false fenêtres=2"));
    // Compared only up to the first value that depends on the window system, such as whether the
    // window has the keyboard focus.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("fenêtre retenue : main visible="))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("après 0.15s : caché=false visible=true clé="))) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("après 0.45s : caché=false visible=true clé="))) << lines[3].toStdString();
    EXPECT_FALSE(main.isMinimized());
}

TEST(MenuBarController, ProfileWhoseProcessQuitIsLaunchedAgain)
{
    World world;
    world.sandbox.addBundle(QStringLiteral("Firefox"));
    // An engine that writes down how it was started, then exits.
    world.sandbox.addBundle(QStringLiteral("Brave Browser"), QStringLiteral("engine"), QStringLiteral("1.0"),
                            QStringLiteral(CORVELLE_BINARY_DIR) + QStringLiteral("/tests/fake_engine"));
    const QString engineLog = world.sandbox.root() + QStringLiteral("/engine.log");
    world.sandbox.setEnv("FAKE_ENGINE_LOG", engineLog);
    world.sandbox.setEnv("FAKE_ENGINE_EXIT", QStringLiteral("1"));
    Sandbox::writeProfilesIni(family("firefox").profilesIniPath(), {"Perso"});
    QDir().mkpath(family("brave").userDataDir(QStringLiteral("Banque")));
    world.start();
    // The test later checks that the selection moves to the other family, which would prove
    // nothing if that one were selected from the start.
    ASSERT_EQ(world.state->selectedFamily().id, QStringLiteral("firefox"));

    // A process that was open and has quit since the menu was built.
    QProcess gone;
    gone.start(QStringLiteral("/bin/sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(gone.waitForStarted());
    // Read before the kill, because QProcess reports 0 once the process has ended. Waiting for the
    // end matters too: until then the pid would still belong to a process.
    const int pid = int(gone.processId());
    gone.kill();
    ASSERT_TRUE(gone.waitForFinished());

    AppState::ProfilDeMenu banque{family("brave"), QStringLiteral("Banque"), pid, {}, {}, std::nullopt, std::nullopt};
    QSignalSpy launches(&platform::Workspace::shared(), &platform::Workspace::didLaunchApplication);
    // Only this one call is captured, so the message has to be written before ouvrirProfil()
    // returns.
    testing::internal::CaptureStderr();
    world.controller->ouvrirProfil(banque);
    const std::string log = testing::internal::GetCapturedStderr();
    const std::string expected = QStringLiteral("[Corvelle] activation du profil « Banque » (pid %1) impossible").arg(pid).toStdString();
    EXPECT_NE(log.find(expected), std::string::npos) << log;
    EXPECT_EQ(world.state->selectedFamily().id, QStringLiteral("brave")) << "the family is selected before the launch";

    // And the profile is launched again: its profile app is built and opened,
    // and starts the engine on the profile's folder.
    EXPECT_TRUE(world.state->generating().contains(QStringLiteral("Banque")));
    EXPECT_EQ(platform::UserDefaults::standard().string(QStringLiteral("lastProfile")), QStringLiteral("Banque"));
    const QString folder = family("brave").userDataDir(QStringLiteral("Banque"));
    // The engine writes from its own process, after its profile app has been built and opened, so
    // the log is polled for up to 30 seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Sandbox::readFile(engineLog).contains(folder.toUtf8()); }, 30000))
        << "engine log: " << Sandbox::readFile(engineLog).toStdString();
}

// The menu opens beside the tray icon, never over it: the mouse-up of the
// click that opened it must not land on a row (a row acts on mouse-up).
TEST(MenuBarController, MenuOpensBesideTheIconNeverUnderThePointer)
{
    const QRect screen(0, 0, 1280, 900);
    const QRect secondScreen(1280, 0, 1920, 1080);
    const QSize menu(260, 200);
    // An invalid icon rectangle stands for an unknown icon position; the pointer is then used in
    // its place.
    struct Case {
        const char* what;
        QRect icon;
        QPoint pointer;
        QRect screen;
        QPoint expected;
    };
    // For the first case, the icon ends at y = 1 + 30 = 31, where the menu starts, and 1257 + 260
    // would pass the right edge, so x becomes 1280 - 260 = 1020. At the bottom there is no room
    // below, so the menu's height is taken off the icon's top: 870 - 200 = 670.
    const Case cases[] = {
        {"panel at the top right: below the icon, pushed left to the screen's edge", QRect(1257, 1, 22, 30),
         QPoint(1268, 16), screen, QPoint(1020, 31)},
        {"panel at the top left: below the icon, flush with it", QRect(0, 0, 24, 24), QPoint(12, 12), screen, QPoint(0, 24)},
        {"panel at the bottom left: above the icon", QRect(10, 870, 22, 30), QPoint(21, 885), screen, QPoint(10, 670)},
        {"panel at the bottom right of a second screen: above, within that screen", QRect(3170, 1050, 24, 30),
         QPoint(3182, 1065), secondScreen, QPoint(2940, 850)},
        {"no icon geometry, pointer near the bottom right: above the pointer", QRect(), QPoint(1270, 880), screen,
         QPoint(1020, 680)},
        {"no icon geometry, pointer near the top left: below the pointer", QRect(), QPoint(100, 100), screen,
         QPoint(100, 101)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QPoint at = MenuBarController::placeDuMenu(c.icon, c.pointer, menu, c.screen);
        EXPECT_EQ(at, c.expected);
        // These rules are checked apart from the exact position. A menu 200 high placed at y = 680
        // ends at 879, one pixel above a pointer at 880.
        const QRect placed(at, menu);
        EXPECT_TRUE(c.screen.contains(placed));
        EXPECT_FALSE(placed.contains(c.pointer));
        if (c.icon.isValid())
            EXPECT_FALSE(placed.intersects(c.icon));
    }
}

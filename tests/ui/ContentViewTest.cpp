/*
 * Drives a content view through clicks, keys and state changes, and checks what the profile list,
 * detail pane, footer, alerts, name sheet and launch splash show in return. A test builds a
 * WindowWorld, gives it browser profiles, and calls start() only once its files and bundles are in
 * place. It then acts on world.view or world.state and reads the outcome from both, or from the
 * names in world.launched. Launch delays follow a clock that the tests advance by hand, while the
 * splash animation runs in real time.
 */
#include "WindowWorld.h"

#include "i18n/Tr.h"
#include "style/Buttons.h"
#include "style/CircleIconButton.h"
#include "ui/ContentFooter.h"
#include "ui/ColorWell.h"
#include "ui/ContentHeader.h"
#include "ui/FamilyPicker.h"
#include "ui/LanguagePicker.h"
#include "ui/LaunchControls.h"
#include "ui/LaunchSplash.h"
#include "ui/NameEntrySheet.h"
#include "ui/ProfileCard.h"
#include "ui/ProfileDetailPane.h"
#include "ui/ProfileList.h"
#include "ui/ProfilesEmptyNotice.h"
#include "style/Theme.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

// GoogleTest finds this printer through the namespace of QString, which is the global one, so it
// has to stay outside the unnamed namespace below. With it, a failed comparison shows readable
// text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// The English text as this system words it.
QString en(const LString& text) { return Tr::forThisSystem(text).en; }

// The alert on show: its title and message, or empty texts.
std::pair<QString, QString> alertTexts(ContentView* view)
{
    // Queued events run first, so an alert that is opened or replaced from the event loop is up to
    // date when it is looked up.
    QCoreApplication::processEvents();
    QMessageBox* box = view->alert();
    // With no alert the pair holds two empty texts, so a caller that expects a message fails on
    // the comparison and does not touch a null pointer.
    if (!box)
        return {};
    return {box->text(), box->informativeText()};
}

// Finds the button by object name, so the wording and language of its label do not matter. A
// failed ASSERT here leaves only this helper: the calling test is marked as failed but goes on.
void pressAlertButton(ContentView* view, const char* name)
{
    // No events are processed before this lookup, so the alert must already be up when the helper
    // is called.
    QMessageBox* box = view->alert();
    ASSERT_TRUE(box);
    QPushButton* button = box->findChild<QPushButton*>(QLatin1String(name));
    ASSERT_TRUE(button) << name;
    button->click();
    // Lets the alert close and its consequences arrive before the caller checks them.
    QCoreApplication::processEvents();
}

// Types a name into the sheet on show and confirms it.
void confirmSheet(ContentView* view, const QString& name)
{
    NameEntrySheet* sheet = view->nameSheet();
    ASSERT_TRUE(sheet);
    // Replaces the whole text, so a name the sheet was opened with is overwritten, not extended.
    sheet->field()->setText(name);
    sheet->confirm();
    QCoreApplication::processEvents();
}

} // namespace

// The selection starts on the other profile, so launching whatever was selected before the double
// click would be caught.
TEST(ContentView, DoubleClickOnACardSelectsItAndLaunchesItsProfileApp)
{
    WindowWorld world;
    world.firefox({"Perso", "Travail"});
    world.start();
    world.state->setSelectedProfile(QStringLiteral("Perso"));

    ProfileCard* card = world.view->profileList()->card(QStringLiteral("Travail"));
    ASSERT_TRUE(card);
    // The position is in the card's own coordinates. The call sends ordinary presses and releases
    // along with the double click, so single-click handling takes part too.
    QTest::mouseDClick(card, Qt::LeftButton, {}, card->rect().center());
    QCoreApplication::processEvents();

    EXPECT_EQ(world.state->selectedProfile(), QStringLiteral("Travail"));
    // Comparing the whole list also proves that the double click launched the app once, not once
    // per press.
    EXPECT_EQ(world.launched, QStringList{"Travail"});
    // The launch is still marked as under way because the test has not called finishLaunch().
    EXPECT_EQ(world.view->launchingProfile(), QStringLiteral("Travail"));
    ASSERT_TRUE(world.view->detailPane());
    EXPECT_EQ(world.view->detailPane()->profile(), QStringLiteral("Travail"));
}

// The cases share one world and run in order, each starting from the selection the previous one
// left. The first four leave "Perso" selected; only the last changes it, to "Maison", so a case
// that renames has to come after those that rely on the old name.
TEST(ContentView, RenameRefusesAnotherProfilesNameAfterTrimmingAndPassesTheSameNameOn)
{
    WindowWorld world;
    world.firefox({"Perso", "Travail"});
    world.start();
    world.state->setSelectedProfile(QStringLiteral("Perso"));
    const QString exists = en(Tr::alreadyExists);

    const struct {
        const char* typed;
        const char* error;       // empty: no error
        const char* afterwards;  // the selected profile afterwards
    } cases[] = {
        {" Travail\t", "exists", "Perso"},
        {"Travail", "exists", "Perso"},
        {"Perso", "", "Perso"},
        {" Perso\t", "", "Perso"},
        {"Maison", "", "Maison"},
    };
    for (const auto& c : cases) {
        world.view->renameProfile(QString::fromUtf8(c.typed));
        // A missing message becomes an empty string, which lets one comparison cover both
        // outcomes.
        const QString error = world.state->errorMessage().value_or(QString());
        // Looks at the first character of the expected error: an empty literal starts with its
        // terminator, so it counts as false and no message is expected.
        EXPECT_EQ(error, *c.error ? exists : QString()) << c.typed;
        EXPECT_EQ(world.state->selectedProfile(), QString::fromUtf8(c.afterwards)) << c.typed;
        // Clears the message and lets the view react, otherwise a refusal from this case would be
        // read again as the result of the next.
        world.state->setErrorMessage(std::nullopt);
        QCoreApplication::processEvents();
    }
    // One rename took effect in five attempts, and the refused ones left "Travail" in place
    // without adding a duplicate.
    EXPECT_EQ(world.state->profiles(), (QStringList{"Maison", "Travail"}));
}

// Follows the same refusal as the test above, but through the widgets: button, sheet, then alert.
// The sheet has to be gone by the time the error is shown.
TEST(ContentView, RenameSheetOpensWithTheNameAndItsRefusalShowsInTheErrorAlert)
{
    WindowWorld world;
    world.firefox({"Perso", "Travail"});
    world.start();
    world.state->setSelectedProfile(QStringLiteral("Perso"));

    world.view->detailPane()->renameButton()->click();
    ASSERT_TRUE(world.view->showRename());
    EXPECT_EQ(world.view->nameSheet()->field()->text(), QStringLiteral("Perso"));
    confirmSheet(world.view, QStringLiteral("Travail"));

    EXPECT_FALSE(world.view->showRename());
    EXPECT_EQ(alertTexts(world.view), std::make_pair(en(Tr::errorTitle), en(Tr::alreadyExists)));
    // The alert and the state's message are tied together: pressing the button must clear the
    // message, and with it gone no alert may remain.
    pressAlertButton(world.view, "ok");
    EXPECT_FALSE(world.state->errorMessage()) << "closing the alert clears the message";
    EXPECT_FALSE(world.view->alert());
}

TEST(ContentView, CreateResultsShowAsTheirTexts)
{
    // Gecko: an existing name says so; a new one (a space in it) is registered
    // without any browser run and shows no alert.
    {
        WindowWorld world;
        world.firefox({"Perso"});
        world.start();
        world.view->footer()->newButton()->click();
        ASSERT_TRUE(world.view->showCreate());
        // Unlike the rename sheet, which opens with the current name, this one starts blank.
        EXPECT_TRUE(world.view->nameSheet()->field()->text().isEmpty());
        confirmSheet(world.view, QStringLiteral("Perso"));
        EXPECT_EQ(alertTexts(world.view).second, en(Tr::alreadyExists));
        pressAlertButton(world.view, "ok");

        world.view->footer()->newButton()->click();
        ASSERT_TRUE(world.view->showCreate());
        confirmSheet(world.view, QStringLiteral("Mon profil"));
        // The earlier refusal was closed with its button, so an alert found here could only come
        // from this second creation.
        EXPECT_FALSE(world.view->alert());
        EXPECT_EQ(world.state->selectedProfile(), QStringLiteral("Mon profil"));
    }
    // Chromium: success shows nothing; a name that cannot be a folder says why.
    WindowWorld world;
    // A second world with a Chromium browser, where the profile name also has to serve as a folder
    // name.
    world.brave({"Banque"});
    world.start();
    world.view->footer()->newButton()->click();
    confirmSheet(world.view, QStringLiteral("Courses"));
    EXPECT_FALSE(world.view->alert());
    EXPECT_EQ(world.state->selectedProfile(), QStringLiteral("Courses"));

    world.view->footer()->newButton()->click();
    // Two dots mean the parent directory, so this name can never be a new folder of its own.
    confirmSheet(world.view, QStringLiteral(".."));
    EXPECT_FALSE(alertTexts(world.view).second.isEmpty()) << "an invalid name is a failure, not a silent success";
    EXPECT_NE(world.state->selectedProfile(), QStringLiteral(".."));
}

// Goes through the confirmation twice, first cancelling and then deleting, so that the same
// profile proves both that asking changes nothing and that only the "delete" button acts.
TEST(ContentView, DeleteAsksFirstAndOnlyTheDestructiveButtonDeletes)
{
    WindowWorld world;
    world.brave({"Banque", "Courses"});
    world.start();
    world.state->setSelectedProfile(QStringLiteral("Banque"));

    world.view->footer()->deleteButton()->click();
    ASSERT_TRUE(world.view->showDelete());
    EXPECT_EQ(alertTexts(world.view), std::make_pair(en(Tr::deleteConfirmTitle), en(Tr::deleteConfirmMessage)));
    pressAlertButton(world.view, "cancel");
    EXPECT_FALSE(world.view->showDelete());
    EXPECT_TRUE(world.state->profiles().contains(QStringLiteral("Banque")));

    world.view->footer()->deleteButton()->click();
    pressAlertButton(world.view, "delete");
    // The exact list shows that the other profile survived, not merely that the selected one is
    // gone.
    EXPECT_EQ(world.state->profiles(), QStringList{"Courses"});
    EXPECT_FALSE(world.view->alert()) << "a successful delete shows nothing more";

    // Removing the selection must disable the delete button and take away the detail pane, which
    // has no profile left to describe.
    world.state->setSelectedProfile(std::nullopt);
    QCoreApplication::processEvents();
    EXPECT_FALSE(world.view->footer()->deleteButton()->isEnabled()) << "nothing selected, nothing to delete";
    EXPECT_FALSE(world.view->detailPane());
}

// Each case gets a fresh world, so a file written for one cannot affect the next. The lone byte E9
// in the last file is not valid UTF-8; that case must be told apart from a file that was read and
// simply lists no profiles.
TEST(ContentView, EmptyListNoticeExplainsEachIssueAndOffersRecoveryForAnUnreadableFile)
{
    const QString triangle = QStringLiteral("exclamationmark.triangle.fill");
    const struct {
        const char* what;
        QByteArray ini;  // "-" for no file
        QString message;
        QString symbol;
        bool recovery;
    } cases[] = {
        {"read, empty", "[General]\nStartWithLastProfile=1\n", en(Tr::profilesNoneCreate),
         QStringLiteral("person.crop.circle.badge.questionmark"), false},
        {"no file", "-", en(Tr::profilesNoFile), triangle, false},
        {"unreadable", "[Profile0]\nName=caf\xe9\n", en(Tr::profilesUnreadable), triangle, true},
    };
    for (const auto& c : cases) {
        WindowWorld world;
        world.firefox({});
        // Written before start(), so the first read of the profiles already meets this content.
        // The "-" case skips the write.
        if (c.ini != "-")
            Sandbox::writeFile(WindowWorld::family("firefox").profilesIniPath(), c.ini);
        world.start();
        ProfilesEmptyNotice* notice = world.view->profileList()->emptyNotice();
        // Asks whether the notice would show if the view were shown, so the result does not depend
        // on the window being on screen.
        EXPECT_TRUE(notice->isVisibleTo(world.view)) << c.what;
        EXPECT_EQ(notice->message(), c.message) << c.what;
        EXPECT_EQ(notice->symbol(), c.symbol) << c.what;
        EXPECT_EQ(notice->showsRecovery(), c.recovery) << c.what;
        // The remaining checks concern the recovery buttons, which only the unreadable file
        // offers.
        if (!c.recovery)
            continue;
        EXPECT_EQ(notice->retryButton()->text(), en(Tr::retry));
        EXPECT_EQ(notice->grantButton()->text(), en(Tr::grantAccess));
        EXPECT_EQ(notice->privacyButton()->text(), en(Tr::openPrivacySettings));
        // Mended on disk, "Retry" reads it again and the list fills.
        Sandbox::writeProfilesIni(WindowWorld::family("firefox").profilesIniPath(), {"Perso"});
        notice->retryButton()->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(world.view->profileList()->cards().size(), 1);
        EXPECT_FALSE(notice->isVisibleTo(world.view));
    }
}

TEST(ContentView, LaunchButtonsFollowSelectionPreparationAndRunningApps)
{
    // Only the explicit preparation below: no rebuild after the colour change.
    AppState::setCloneTimingForTesting(600000, 8000);
    // The timing is shared by all AppState objects and would leak into later tests. A destructor
    // puts it back even when a failed ASSERT returns early, and because this object is declared
    // before the world, the world is destroyed first.
    struct RestoreTiming {
        ~RestoreTiming() { AppState::setCloneTimingForTesting(1000, 8000); }
    } restore;
    WindowWorld world;
    world.firefox({"Perso", "Travail"});
    world.start();
    world.state->setColor(QColor(Qt::red), QStringLiteral("Perso"));
    LaunchControls* controls = world.view->footer()->launchControls();
    PremiumPrimaryButton* app = controls->profileAppButton();
    PremiumPrimaryButton* shortcut = controls->shortcutButton();
    // Reads the buttons afresh at each call, through pointers taken once: the same two buttons
    // must change in place as the state changes.
    auto look = [&] { return std::make_tuple(app->text(), app->isEnabled(), shortcut->isEnabled()); };

    world.state->setSelectedProfile(std::nullopt);
    QCoreApplication::processEvents();
    EXPECT_EQ(look(), std::make_tuple(en(Tr::launchApp), false, false));

    world.state->setSelectedProfile(QStringLiteral("Perso"));
    QCoreApplication::processEvents();
    EXPECT_EQ(look(), std::make_tuple(en(Tr::launchApp), true, true));

    // Being prepared: disabled, and Return does nothing.
    world.state->warm(QStringLiteral("Perso"));
    // No events are processed after warm(), so the button has to change within that call. The
    // shortcut button stays enabled because preparation only holds back the profile app.
    EXPECT_EQ(look(), std::make_tuple(en(Tr::preparing), false, true));
    QTest::keyClick(world.view, Qt::Key_Return);
    EXPECT_TRUE(world.launched.isEmpty());
    // Lets the preparation end, so that the running and stopped looks below are not hidden by it.
    world.settle();

    world.setRunningProfileApps({"Perso"});
    EXPECT_EQ(look(), std::make_tuple(en(Tr::stopApp), true, true));
    EXPECT_EQ(app->tint(), Theme::red());
    world.setRunningProfileApps({});
    EXPECT_EQ(look(), std::make_tuple(en(Tr::launchApp), true, true));
    EXPECT_EQ(app->tint(), Theme::green());

    // Return is the window's default action.
    QTest::keyClick(world.view, Qt::Key_Return);
    // A single entry also confirms that the Return pressed during preparation was dropped, not
    // kept for later.
    EXPECT_EQ(world.launched, QStringList{"Perso"});
}

// Follows one launch from splash to minimised window. The nickname is set beforehand because the
// splash prefers it to the profile name.
TEST(ContentView, SplashShowsBreathesAndEndsAfterTheAppIsSeenThenMinimisesTheWindow)
{
    WindowWorld world;
    world.firefox({"Perso"});
    world.start();
    world.state->setPseudo(QStringLiteral("Maison"), QStringLiteral("Perso"));
    world.view->launchSelected();

    LaunchSplash* splash = world.view->splash();
    EXPECT_EQ(world.view->launchingProfile(), QStringLiteral("Perso"));
    EXPECT_TRUE(splash->isVisible());
    EXPECT_TRUE(world.view->splashPulse());
    EXPECT_EQ(splash->content().name, QStringLiteral("Maison")) << "the nickname when there is one";
    EXPECT_EQ(splash->content().openingLine, en(Tr::opening) + QStringLiteral(" Firefox"));
    const qreal before = splash->pulse();
    // The pulse needs real time here: the test clock stands still, so this wait does not bring the
    // end of the splash any nearer.
    QTest::qWait(250);
    EXPECT_NE(splash->pulse(), before) << "the avatar breathes";

    world.finishLaunch(true);
    // Times count from the finished launch. Polls up to 0.9 miss the app, the one at 1.2 sees it,
    // and the splash ends at 1.9. The steps below stop at 1.85, just before that, at 1.92, just
    // after it, and at 1.97, past the minimising due at 1.95.
    world.clock.advance(1.0);
    world.runningApps << QStringLiteral("Perso");  // seen by the poll at 1.2
    world.clock.advance(0.85);
    EXPECT_TRUE(world.view->launchingProfile()) << "still 0.7 s after the poll that saw it";
    world.clock.advance(0.07);
    EXPECT_FALSE(world.view->launchingProfile());
    EXPECT_FALSE(world.window->isMinimized());
    world.clock.advance(0.05);
    EXPECT_TRUE(world.window->isMinimized()) << "the window gets out of the way 0.05 s later";
}

TEST(ContentView, SplashEndsAfterTheTimeoutOrAtOnceWhenNothingOpened)
{
    WindowWorld world;
    world.firefox({"Perso"});
    world.start();

    world.view->launchSelected();
    world.finishLaunch(true);
    // The first poll past 8 s is the one at 8.1, and the splash ends 0.2 s later, at 8.3. Time
    // therefore stops at 8.2 with the splash still up, then at 8.35 with it gone.
    world.clock.advance(8.2);
    EXPECT_TRUE(world.view->launchingProfile());
    world.clock.advance(0.15);
    EXPECT_FALSE(world.view->launchingProfile()) << "8 s without the app, plus 0.2 s";
    world.clock.advance(0.1);
    EXPECT_TRUE(world.window->isMinimized());

    // Undoes the minimising of the first launch, so the last check can tell whether the failed one
    // minimises the window again.
    world.window->showNormal();
    world.view->launchSelected();
    EXPECT_TRUE(world.view->launchingProfile());
    // No time passes before the next check: a failed launch ends the splash within this call,
    // without waiting for a poll.
    world.finishLaunch(false);
    EXPECT_FALSE(world.view->launchingProfile());
    // Long enough to outlast the 8 s timeout and its delays, so a wait left running by mistake
    // would show itself.
    world.clock.advance(20);
    EXPECT_FALSE(world.window->isMinimized()) << "a failed launch leaves the window in place";
}

// The shortcut must bypass the profile app altogether: no launching profile, no splash, and
// nothing added to the recorded launches.
TEST(ContentView, ShortcutLaunchShowsNoSplash)
{
    WindowWorld world;
    world.firefox({"Perso"});
    world.start();
    world.view->footer()->launchControls()->shortcutButton()->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(world.view->launchingProfile());
    EXPECT_FALSE(world.view->splash()->isVisible());
    EXPECT_TRUE(world.launched.isEmpty());
    world.state->stopOfficialApp(QStringLiteral("Perso"));
}

TEST(ContentView, FooterShowsProfileManagerForGeckoOnlyAndVersionsFromTwo)
{
    WindowWorld gecko;
    gecko.firefox({"Perso"});
    gecko.start();
    EXPECT_TRUE(gecko.view->footer()->profileManagerButton()->isVisibleTo(gecko.view));
    EXPECT_FALSE(gecko.view->footer()->versionsMenu()->isVisibleTo(gecko.view)) << "one version: no menu";

    WindowWorld chromium;
    chromium.brave({"Banque"});
    // A second bundle of the same browser, added before start(), brings the number of versions to
    // two and makes the menu appear.
    chromium.sandbox.addBundle(QStringLiteral("Brave Browser Beta"), QStringLiteral("brave"));
    chromium.start();
    EXPECT_FALSE(chromium.view->footer()->profileManagerButton()->isVisibleTo(chromium.view));
    QToolButton* versions = chromium.view->footer()->versionsMenu();
    ASSERT_TRUE(versions->isVisibleTo(chromium.view));
    QStringList entries;
    for (QAction* action : versions->menu()->actions())
        entries << action->text();
    EXPECT_EQ(entries, chromium.state->versions());
    // The comparison above would also hold for two empty lists, so the count is checked on its
    // own.
    EXPECT_EQ(entries.size(), 2);
}

TEST(ContentView, TabWalksThePickersTheCardsTheDetailPaneAndTheFooterInOrder)
{
    WindowWorld world;
    world.firefox({"Perso", "Travail"});
    world.start();
    world.state->setSelectedProfile(QStringLiteral("Perso"));
    QCoreApplication::processEvents();
    // Qt reports a focus widget only while one of its windows is active, and the key presses below
    // are sent to that widget.
    QApplication::setActiveWindow(world.window.get());

    ContentView* view = world.view;
    ProfileDetailPane* pane = view->detailPane();
    QList<QWidget*> expected;
    expected << view->header()->familyPicker() << view->header()->languagePicker() << view->header()->helpButton()
             << view->profileList()->card(QStringLiteral("Perso")) << view->profileList()->card(QStringLiteral("Travail"))
             << pane->renameButton() << pane->colorWell() << pane->emojiButton() << pane->nicknameField()
             << pane->choosePhotoButton() << view->footer()->newButton() << view->footer()->deleteButton()
             << view->footer()->profileManagerButton() << view->footer()->launchControls()->profileAppButton()
             << view->footer()->launchControls()->shortcutButton() << view->footer()->launchControls()->infoButton();
    expected.first()->setFocus(Qt::TabFocusReason);
    QList<QWidget*> visited{QApplication::focusWidget()};
    // Thirty presses for sixteen expected widgets leave room for extra stops along the way.
    for (int i = 0; i < 30 && visited.size() < 40; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget();
    }
    qsizetype at = 0;
    for (QWidget* widget : expected) {
        // Searches from the place of the previous match, so a widget reached only earlier counts
        // as out of order. Other widgets may lie between two expected ones. A miss gives -1, which
        // fails the check, and leaves the position alone so the rest are still compared.
        const qsizetype found = visited.indexOf(widget, at);
        EXPECT_GE(found, at) << "out of order or unreachable: " << widget->metaObject()->className() << " "
                             << widget->objectName().toStdString();
        if (found >= 0)
            at = found;
    }
}

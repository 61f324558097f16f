// What the window's menus, buttons and alerts lead to: the family menu (an
// installed family, one to download, one without a build for this system),
// the versions menu, the unreadable notice's folder grant, the header's help
// button and the single-profile alert's OK.
#include "WindowWorld.h"

#include "i18n/Tr.h"
#include "platform/FolderGrants.h"
#include "style/CircleIconButton.h"
#include "ui/ContentFooter.h"
#include "ui/ContentHeader.h"
#include "ui/FamilyPicker.h"
#include "ui/ProfileList.h"
#include "ui/ProfilesEmptyNotice.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <csignal>

namespace {

// Records the web addresses the program asks the desktop to open.
class OpenedAddresses : public QObject {
    Q_OBJECT
public:
    // The handler is called by slot name, so open has to stay a slot with a single QUrl argument,
    // and the class needs Q_OBJECT. While the handler is set, https addresses end up in urls and
    // no real browser starts.
    OpenedAddresses()
    {
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
    }
    // The registration belongs to the whole process, so it must end with this object, or a later
    // test would call a slot on a destroyed one.
    ~OpenedAddresses() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }
    QList<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls << url; }
};

// Emits aboutToShow by hand, so whatever the picker does just before its menu opens is done
// without a popup on screen. The label is matched as a prefix because an entry may carry more
// text, as in "Vivaldi — Download ↓". Gives nullptr when nothing matches, so callers assert on the
// result before they use it.
QAction* familyAction(FamilyPicker* picker, const QString& label)
{
    emit picker->menu()->aboutToShow();
    for (QAction* action : picker->menu()->actions())
        if (!action->isSeparator() && action->text().startsWith(label))
            return action;
    return nullptr;
}

} // namespace

TEST(WindowCommands, FamilyMenuSelectsAnInstalledFamilyOpensADownloadPageAndOffersNoBuildThatDoesNotExist)
{
    WindowWorld world;
    world.firefox({"Perso"});
    world.brave({"Banque"});
    world.start();
    OpenedAddresses opened;
    FamilyPicker* picker = world.view->header()->familyPicker();

    QAction* brave = familyAction(picker, QStringLiteral("Brave"));
    ASSERT_TRUE(brave);
    brave->trigger();
    EXPECT_EQ(world.state->selectedFamily().id, QStringLiteral("brave"));
    EXPECT_EQ(world.state->profiles(), QStringList{"Banque"});

    QAction* vivaldi = familyAction(picker, QStringLiteral("Vivaldi"));
    ASSERT_TRUE(vivaldi);
    EXPECT_EQ(vivaldi->text(), QStringLiteral("Vivaldi — Download ↓"));
    vivaldi->trigger();
    // Asserted rather than expected, since first() below needs a list that is not empty.
    ASSERT_EQ(opened.urls.size(), 1);
    EXPECT_EQ(opened.urls.first(), QUrl(QStringLiteral("https://vivaldi.com/download/")));
    EXPECT_EQ(world.state->selectedFamily().id, QStringLiteral("brave")) << "a family to download is not selected";

    QAction* arc = familyAction(picker, QStringLiteral("Arc"));
    ASSERT_TRUE(arc);
    EXPECT_EQ(arc->text(), QStringLiteral("Arc — no Linux version"));
    EXPECT_FALSE(arc->isEnabled());
    // Qt ignores trigger() on a disabled action, so the count stays at the one address Vivaldi
    // opened.
    arc->trigger();
    EXPECT_EQ(opened.urls.size(), 1) << "nothing to download for a system without a build";
}

TEST(WindowCommands, VersionsMenuSelectsTheChosenInstallation)
{
    WindowWorld world;
    world.brave({"Banque"});
    // A second bundle of the same family is what gives the menu its two entries.
    world.sandbox.addBundle(QStringLiteral("Brave Browser Beta"), QStringLiteral("brave"));
    world.start();
    const QList<QAction*> entries = world.view->footer()->versionsMenu()->menu()->actions();
    ASSERT_EQ(entries.size(), 2);
    // The second entry goes first: whichever installation was selected at the start, at least one
    // of the two triggers has to change the selection.
    for (QAction* entry : {entries.at(1), entries.at(0)}) {
        entry->trigger();
        EXPECT_EQ(world.state->selectedVersion(), entry->text());
    }
}

TEST(WindowCommands, UnreadableNoticeGrantsTheChosenFolderAndReadsItAgain)
{
    WindowWorld world;
    // With an empty list no profiles.ini is written, which leaves the file for this test to fill.
    world.firefox({});
    const QString ini = WindowWorld::family("firefox").profilesIniPath();
    // The byte E9 is "é" in Latin-1 but opens a three-byte sequence in UTF-8, so followed by a
    // newline it makes the file invalid UTF-8.
    Sandbox::writeFile(ini, "[Profile0]\nName=caf\xe9\n");
    world.start();
    ProfilesEmptyNotice* notice = world.view->profileList()->emptyNotice();
    ASSERT_TRUE(notice->showsRecovery());

    QList<platform::FolderChooserRequest> asked;
    // Stands in for the folder dialog: it records the request, repairs the file and answers with
    // the folder, all before the click's handling goes on.
    platform::setFolderChooser([&](const platform::FolderChooserRequest& request) -> std::optional<QString> {
        asked << request;
        // Mended meanwhile, as a user would have done.
        Sandbox::writeProfilesIni(ini, {"Perso"});
        return QFileInfo(ini).path();
    });
    notice->grantButton()->click();
    QCoreApplication::processEvents();
    // The chooser captures locals by reference, so it is taken away before the first assertion
    // that could leave the test early.
    platform::setFolderChooser({});
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().startFolder, QFileInfo(ini).path());
    EXPECT_EQ(world.state->profiles(), QStringList{"Perso"}) << "read again once the folder is granted";
    // Visibility is asked relative to the view, so the answer does not depend on whether the
    // window itself is on screen.
    EXPECT_FALSE(notice->isVisibleTo(world.view));
}

TEST(WindowCommands, HeaderHelpButtonAsksForTheHelpWindow)
{
    WindowWorld world;
    world.firefox({"Perso"});
    world.start();
    QSignalSpy asked(world.view, &ContentView::openWindowRequested);
    QTest::mouseClick(world.view->header()->helpButton(), Qt::LeftButton);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().first().toString(), QStringLiteral("help"));
}

TEST(WindowCommands, SingleProfileAlertsOkOpensTheProfileManager)
{
    WindowWorld world;
    const QString log = world.sandbox.root() + QStringLiteral("/engine.log");
    // Set before anything is launched, so that the started process inherits it.
    world.sandbox.setEnv("FAKE_ENGINE_LOG", log);
    // The bundle is added here rather than through firefox(), because it needs an executable that
    // can really be started.
    world.sandbox.addBundle(QStringLiteral("Firefox"), QStringLiteral("firefox"), QStringLiteral("1.0"),
                            QStringLiteral(CORVELLE_BINARY_DIR) + QStringLiteral("/tests/fake_engine"));
    Sandbox::writeProfilesIni(WindowWorld::family("firefox").profilesIniPath(), {"Perso"});
    world.start();
    // start() switches this warning off, so the test has to switch it on again to get the alert.
    world.state->setShowOnlyOneProfileWarning(true);
    QCoreApplication::processEvents();
    QMessageBox* alert = world.view->alert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->text(), Tr::notEnoughProfilesTitle.en);
    alert->findChild<QPushButton*>(QStringLiteral("ok"))->click();
    // The engine runs as a separate process, hence a wait of up to ten seconds for its log instead
    // of a direct check.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Sandbox::readFile(log).contains("--profilemanager"); }, 10000));
    // Ends the processes that were started, which could otherwise outlive the test. A line
    // "pid=1234" loses its first four characters and gives 1234.
    for (const QString& line : QString::fromUtf8(Sandbox::readFile(log)).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("pid=")))
            ::kill(line.mid(4).toInt(), SIGTERM);
}

#include "WindowCommandsTest.moc"

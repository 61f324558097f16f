// The workspace's desktop services: raising windows, the Trash, the file manager.
#include "platform/WindowActivation.h"
#include "platform/Workspace.h"
#include "support/PrivateDisplay.h"
#include "support/Sandbox.h"
#include "support/SessionBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

#include <cstring>
#include <thread>
#include <xcb/xcb.h>

namespace {

// Stands in for the desktop's URL opener.
class FileOpenRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // setUrlHandler is given this slot by its name as a string, so renaming it or changing its
    // QUrl parameter breaks the call at run time, not at compile time.
    void open(const QUrl& url) { urls.append(url); }
};

// A file manager's D-Bus face, as far as showing items goes.
class FileManagerService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    QStringList shown;
public slots:
    // The slot is exported to the bus under its own name, so name and parameters must match the
    // D-Bus method. The second argument, the startup id, is ignored.
    void ShowItems(const QStringList& uris, const QString&) { shown += uris; }
};

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    // The 0 asks the server to create the atom when it does not exist yet, as may be the case on a
    // fresh display. The reply is allocated with malloc, so it is released with free, which
    // accepts null too.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t result = reply ? reply->atom : XCB_ATOM_NONE;
    std::free(reply);
    return result;
}

// Makes a 100 x 100 window that claims to belong to ownerPid through _NET_WM_PID; no such process
// needs to exist. The last requests are still queued on return, so the caller has to flush or wait
// for a reply before another connection can count on them.
xcb_window_t makeWindow(xcb_connection_t* c, xcb_screen_t* screen, uint32_t ownerPid, bool mapped)
{
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 10, 10, 100, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, atom(c, "_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &ownerPid);
    if (mapped)
        xcb_map_window(c, window);
    return window;
}

// The visible window on top of the others.
xcb_window_t topmostChild(xcb_connection_t* c, xcb_window_t root)
{
    // The server lists children from the bottom of the stack to the top, so the last viewable one
    // found is the topmost. A failed query gives a count of 0 and the result XCB_WINDOW_NONE. Only
    // direct children of the root are looked at.
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
    const int count = tree ? xcb_query_tree_children_length(tree) : 0;
    xcb_window_t top = XCB_WINDOW_NONE;
    for (int i = 0; i < count; ++i) {
        const xcb_window_t child = xcb_query_tree_children(tree)[i];
        xcb_get_window_attributes_reply_t* attributes =
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, child), nullptr);
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE)
            top = child;
        std::free(attributes);
    }
    std::free(tree);
    return top;
}

} // namespace

TEST(Desktop, RaisesTheWindowsOfAProcessAndSaysWhenItHasNone)
{
    Sandbox sandbox;
    sandbox.unsetEnv("DISPLAY");
    EXPECT_FALSE(platform::activateProcessWindows(4242)) << "no display";

    PrivateDisplay display;
    ASSERT_TRUE(display.isRunning()) << "Xvfb did not start";
    sandbox.setEnv("DISPLAY", display.name());
    xcb_connection_t* c = xcb_connect(display.name().toLatin1().constData(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(c));
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t target = makeWindow(c, screen, 111111, true);
    // Both windows cover the same spot and the later one starts on top, so raising the first is a
    // change that the stacking order shows.
    const xcb_window_t other = makeWindow(c, screen, 222222, true);
    makeWindow(c, screen, 333333, false); // a hidden window only
    // A reply comes only after the server has handled the earlier requests of this connection. The
    // windows are thus in place before activateProcessWindows looks for them.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    ASSERT_EQ(topmostChild(c, screen->root), other);

    EXPECT_TRUE(platform::activateProcessWindows(111111));
    EXPECT_EQ(topmostChild(c, screen->root), target);
    // The process does have a window, but an unmapped one, which does not count as something to
    // raise. The next two lines ask for a process without windows and for process id 0.
    EXPECT_FALSE(platform::activateProcessWindows(333333));
    EXPECT_FALSE(platform::activateProcessWindows(444444));
    EXPECT_FALSE(platform::activateProcessWindows(0));
    xcb_disconnect(c);
}

TEST(Desktop, AStartingProcessIsAwaitedUntilItsFirstWindowOrTheEndOfItsStartup)
{
    Sandbox sandbox;
    sandbox.unsetEnv("WAYLAND_DISPLAY");
    PrivateDisplay display;
    ASSERT_TRUE(display.isRunning()) << "Xvfb did not start";
    sandbox.setEnv("DISPLAY", display.name());
    QProcess starting;
    starting.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(starting.waitForStarted());
    const auto pid = uint32_t(starting.processId());

    // Its window shows after a while: the wait ends then, long before the
    // end of its startup time.
    QElapsedTimer clock;
    clock.start();
    // The wait blocks its caller, so it runs in a thread of its own while this one creates the
    // window. The sleep process shows nothing itself; the window made here merely carries its id.
    std::thread waiter([pid] { platform::waitForStartingProcessWindow(int(pid), 30); });
    QTest::qWait(600);
    xcb_connection_t* c = xcb_connect(display.name().toLatin1().constData(), nullptr);
    ASSERT_FALSE(xcb_connection_has_error(c));
    makeWindow(c, xcb_setup_roots_iterator(xcb_get_setup(c)).data, pid, true);
    // makeWindow leaves the property and map requests in the queue and no reply is awaited here.
    // Without the flush the window might not appear, and the waiter would use up its 30 seconds.
    xcb_flush(c);
    waiter.join();
    // The window is made after about 600 ms, so a wait under 500 ms would mean it was not awaited.
    // The upper bound of 10 seconds stays well below the limit of 30.
    EXPECT_GE(clock.elapsed(), 500);
    EXPECT_LT(clock.elapsed(), 10000);

    // A process that shows no window is awaited only for its startup time;
    // where X windows tell nothing (a Wayland session), not at all.
    QProcess windowless;
    windowless.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(windowless.waitForStarted());
    clock.restart();
    platform::waitForStartingProcessWindow(int(windowless.processId()), 1.5);
    EXPECT_GE(clock.elapsed(), 700);
    EXPECT_LT(clock.elapsed(), 10000);
    // The test starts no compositor: the variable alone marks the session as a Wayland one. The
    // limit is 30 seconds again, so returning within one shows that no wait took place.
    sandbox.setEnv("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
    clock.restart();
    platform::waitForStartingProcessWindow(int(windowless.processId()), 30);
    EXPECT_LT(clock.elapsed(), 1000);
    xcb_disconnect(c);
    starting.kill();
    windowless.kill();
    starting.waitForFinished();
    windowless.waitForFinished();
}

TEST(Desktop, TrashedItemsRestoreToTheirOwnPlaceWithAStandardTool)
{
    if (QStandardPaths::findExecutable(QStringLiteral("trash-list")).isEmpty())
        GTEST_SKIP() << "trash-cli is not installed";
    Sandbox sandbox;
    sandbox.unsetEnv("XDG_DATA_HOME");
    // No ~/.local/share yet, and a working folder that must stay untouched.
    const QString folder = sandbox.root() + QStringLiteral("/Mes 100% profils été");
    // The %20 is part of the real name. Trash records store paths percent-encoded, so the percent
    // sign itself must be encoded as %25; otherwise a tool would read the name back as "50 off
    // été.txt".
    const QString file = folder + QStringLiteral("/50%20off été.txt");
    const QString other = folder + QStringLiteral("/Dossier 2");
    Sandbox::writeFile(file, "kept");
    QDir().mkpath(other);
    // The working folder belongs to the whole process, so it is put back below before the other
    // checks and tests run.
    const QString previous = QDir::currentPath();
    QDir().mkpath(sandbox.root() + QStringLiteral("/cwd"));
    QDir::setCurrent(sandbox.root() + QStringLiteral("/cwd"));

    Error error;
    EXPECT_TRUE(platform::Workspace::shared().moveToTrash(file, &error)) << error.message.toStdString();
    EXPECT_TRUE(platform::Workspace::shared().moveToTrash(other));
    EXPECT_FALSE(platform::Workspace::shared().moveToTrash(folder + QStringLiteral("/gone"), &error));
    EXPECT_FALSE(error.message.isEmpty());
    QDir::setCurrent(previous);
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(QDir(sandbox.root() + QStringLiteral("/cwd")).isEmpty()) << "nothing lands in the working folder";
    EXPECT_TRUE(QFile::exists(sandbox.home() + QStringLiteral("/.local/share/Trash/files/50%20off été.txt")));

    QProcess list;
    list.start(QStringLiteral("trash-list"), {});
    ASSERT_TRUE(list.waitForFinished(30000));
    const QString listed = QString::fromUtf8(list.readAllStandardOutput());
    // The leading space and the closing line break make the match cover the whole path at the end
    // of a line, not just part of a longer one.
    EXPECT_TRUE(listed.contains(QLatin1Char(' ') + file + QLatin1Char('\n'))) << listed.toStdString();
    EXPECT_TRUE(listed.contains(QLatin1Char(' ') + other + QLatin1Char('\n'))) << listed.toStdString();

    QProcess restore;
    restore.setWorkingDirectory(folder);
    restore.start(QStringLiteral("trash-restore"), {file});
    ASSERT_TRUE(restore.waitForStarted());
    // The tool lists the matching items and asks for a number; 0 picks the first. Closing the
    // channel afterwards ends its input, so it cannot go on waiting for more.
    restore.write("0\n");
    restore.closeWriteChannel();
    ASSERT_TRUE(restore.waitForFinished(30000));
    EXPECT_EQ(Sandbox::readFile(file), QByteArray("kept")) << restore.readAll().toStdString();
}

TEST(Desktop, RevealAsksTheFileManagerOrElseOpensTheFolder)
{
    Sandbox sandbox;
    const QString item = sandbox.root() + QStringLiteral("/Corvelle/Firefox – Été.app");
    QDir().mkpath(item);
    SessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    sandbox.setEnv("DBUS_SESSION_BUS_ADDRESS", bus.address());
    FileOpenRecorder opened;
    // The handler is registered for the whole process and points at an object on this stack, so it
    // has to be unset before the test returns.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opened, "open");

    // No file manager on the bus: the folder holding the item is opened.
    platform::Workspace::shared().revealInFileManager({item});
    // qWaitFor runs the event loop while it waits, which lets opens and bus calls that arrive
    // later be delivered in this thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.urls.isEmpty(); }, 10000));
    EXPECT_EQ(opened.urls, QList<QUrl>({QUrl::fromLocalFile(sandbox.root() + QStringLiteral("/Corvelle"))}));

    // A file manager on the bus is asked to show the item itself.
    FileManagerService service;
    QDBusConnection connection = QDBusConnection::connectToBus(bus.address(), QStringLiteral("fake-file-manager"));
    // The object is registered before the name is claimed. Once the name is on the bus a caller
    // may use it, and it must then find the object.
    ASSERT_TRUE(connection.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &service, QDBusConnection::ExportAllSlots));
    ASSERT_TRUE(connection.registerService(QStringLiteral("org.freedesktop.FileManager1")));
    opened.urls.clear();
    platform::Workspace::shared().revealInFileManager({item});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !service.shown.isEmpty(); }, 10000));
    EXPECT_EQ(service.shown, QStringList({QUrl::fromLocalFile(item).toString(QUrl::FullyEncoded)}));
    // The pause gives a late fallback time to show itself; opening the folder in addition to
    // asking the file manager would be wrong.
    QTest::qWait(100);
    EXPECT_TRUE(opened.urls.isEmpty());
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    connection.unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
    QDBusConnection::disconnectFromBus(QStringLiteral("fake-file-manager"));
}

#include "DesktopTest.moc"

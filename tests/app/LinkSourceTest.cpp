// A source-application rule with a real window of a known application active
// when the link arrives: an xmessage window made the active one, as a window
// manager marks it, then a link through the delegate.
#include "../links/LinkRecorder.h"
#include "app/CorvelleDelegate.h"
#include "clones/QLRCloneBuilder.h"
#include "model/AppState.h"
#include "platform/ActiveApplication.h"
#include "platform/SerialQueue.h"
#include "platform/UserDefaults.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace {

// A connection of the test's own to the X server. root stays 0 until the whole constructor has
// succeeded, which is why ok() needs to look at nothing else.
struct XDisplay {
    xcb_connection_t* c = nullptr;
    xcb_window_t root = 0;
    XDisplay()
    {
        int screen = 0;
        c = xcb_connect(nullptr, &screen);
        // xcb_connect gives back a connection object even when it fails, and that object still has
        // to be disconnected, so the destructor does it in every case.
        if (xcb_connection_has_error(c))
            return;
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
        // Screens can be reached only by stepping the iterator: with DISPLAY ":0.1" the number is
        // 1 and one step is taken.
        for (int i = 0; i < screen; ++i)
            xcb_screen_next(&it);
        root = it.data->root;
    }
    ~XDisplay() { xcb_disconnect(c); }
    bool ok() const { return root != 0; }

    xcb_atom_t atom(const char* name) const
    {
        // xcb allocates replies with malloc and leaves them to the caller, hence the free deleter
        // here and below.
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(std::strlen(name)), name), nullptr), &std::free);
        return reply ? reply->atom : XCB_ATOM_NONE;
    }

    // The top-level window whose WM_CLASS instance is `instance`.
    xcb_window_t findByClass(const QByteArray& instance) const
    {
        // Only direct children of the root are searched. A window that a window manager has put
        // inside a frame would not be found.
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
            xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr), &std::free);
        if (!tree)
            return 0;
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
            std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> cls(
                xcb_get_property_reply(c, xcb_get_property(c, 0, children[i], XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256),
                                       nullptr),
                &std::free);
            // WM_CLASS holds the instance and the class, each ended by a null byte. Keeping that
            // byte in the prefix makes the whole instance match: "xmessage" finds
            // "xmessage\0Xmessage\0" but not "xmessage2\0...".
            if (cls && QByteArray(static_cast<const char*>(xcb_get_property_value(cls.get())),
                                  xcb_get_property_value_length(cls.get()))
                           .startsWith(instance + '\0'))
                return children[i];
        }
        return 0;
    }

    // Replaces the root window's property that names the active window. The flush matters because
    // xcb buffers requests, and the code under test could otherwise ask the server before the
    // change is sent.
    void setActive(xcb_window_t window)
    {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 32, 1, &window);
        xcb_flush(c);
    }
};

} // namespace

TEST(LinkSource, ARuleForTheActiveWindowsApplicationClaimsItsLinks)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") || !QFileInfo::exists(QStringLiteral("/usr/bin/xmessage")))
        GTEST_SKIP() << "needs an X display and xmessage";
    XDisplay display;
    ASSERT_TRUE(display.ok());
    Sandbox sandbox;
    sandbox.addBundle(QStringLiteral("Firefox"));
    Sandbox::writeProfilesIni(AppFamilies::byId(QStringLiteral("firefox"))->profilesIniPath(), {"Home", "Work"});
    platform::UserDefaults::standard().setValue(
        QStringLiteral("linkRules"),
        QVariantList{QVariantMap{{"source", "xmessage"}, {"family", "firefox"}, {"profile", "Work"}}});
    LinkRecorder recorder;
    ScopedLinkDependencies scope(recorder.dependencies());
    AppState state;
    // The clone queue is drained first, so no queued work runs while the clone folders are made by
    // hand.
    state.cloneQueue().waitUntilIdle();
    for (const char* name : {"Home", "Work"})
        QDir().mkpath(QLRCloneBuilder::clonePathForAppLabel(QStringLiteral("Firefox"), QString::fromLatin1(name)));
    CorvelleDelegate::state = &state;
    CorvelleDelegate delegate;

    QProcess message;
    message.start(QStringLiteral("/usr/bin/xmessage"), {QStringLiteral("a mail client")});
    // The process starts before its window exists, so the window is polled for, up to 10 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return display.findByClass("xmessage") != 0; }, 10000));
    display.setActive(display.findByClass("xmessage"));
    const auto active = platform::activeApplication();
    ASSERT_TRUE(active);
    EXPECT_TRUE(active->names().contains(QStringLiteral("xmessage"))) << active->names().join(',').toStdString();

    delegate.application({QUrl(QStringLiteral("https://example.org/from-mail"))});
    ASSERT_EQ(recorder.delivered.size(), 1);
    EXPECT_EQ(recorder.delivered.first().second, QLRCloneBuilder::clonePathForAppLabel(QStringLiteral("Firefox"), QStringLiteral("Work")));

    // Another application active: the rule does not claim the link.
    display.setActive(XCB_WINDOW_NONE);
    // With no window active the link goes to Home and not to the rule's Work. The recorder keeps
    // both deliveries, so the count is now 2.
    delegate.application({QUrl(QStringLiteral("https://example.org/elsewhere"))});
    ASSERT_EQ(recorder.delivered.size(), 2);
    EXPECT_EQ(recorder.delivered.last().second, QLRCloneBuilder::clonePathForAppLabel(QStringLiteral("Firefox"), QStringLiteral("Home")));

    message.kill();
    message.waitForFinished();
    // The pointer is static and must not outlive the local state it points to.
    CorvelleDelegate::state = nullptr;
}

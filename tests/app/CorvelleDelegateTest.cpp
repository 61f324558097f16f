/*
 * Drives CorvelleDelegate with link events, URL lists and reopen requests and reads the outcome
 * from a recorder, the model and the delegate's link time. DelegateWorld prepares Firefox with two
 * profiles, publishes the model through the static CorvelleDelegate::state and gives the delegate
 * a clock that stands still until a test moves it. run sets which profiles count as open: with
 * one, a link is delivered directly, with two it waits for a choice. The last test sends the same
 * events through a real LinkChannel.
 */
#include "../links/LinkRecorder.h"
#include "app/CorvelleDelegate.h"
#include "model/AppState.h"
#include "platform/SerialQueue.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "clones/QLRCloneBuilder.h"

using namespace std::chrono_literals;

namespace {

// Firefox with the profiles Home and Work, both profile apps built, the model
// published to the delegate, and a clock the test moves by hand.
struct DelegateWorld {
    // Members are destroyed from the last to the first, so the model goes before the link
    // dependencies, and these before the recorder they came from.
    Sandbox sandbox;
    LinkRecorder recorder;
    std::optional<ScopedLinkDependencies> scope;
    std::optional<AppState> state;
    CorvelleDelegate delegate;
    CorvelleDelegate::TimePoint now{std::chrono::hours(1000)};

    DelegateWorld()
    {
        sandbox.addBundle(QStringLiteral("Firefox"));
        // The bundle, the profiles and the link dependencies are in place before the model is
        // made, so it finds them from its start.
        Sandbox::writeProfilesIni(AppFamilies::byId(QStringLiteral("firefox"))->profilesIniPath(), {"Home", "Work"});
        scope.emplace(recorder.dependencies());
        state.emplace();
        state->cloneQueue().waitUntilIdle();
        // Plain directories at the clone paths are enough here to count as built profile apps.
        for (const char* name : {"Home", "Work"})
            QDir().mkpath(QLRCloneBuilder::clonePathForAppLabel(QStringLiteral("Firefox"), QString::fromLatin1(name)));
        CorvelleDelegate::state = &*state;
        // The clock reads now through this, so a world must stay where it was made and not be
        // copied or moved.
        delegate.setClock([this] { return now; });
    }
    // The static pointer outlives the world, so it is cleared before the model goes.
    ~DelegateWorld() { CorvelleDelegate::state = nullptr; }

    // Replaces the earlier set and does not add to it; run({"Home"}) leaves just firefox/Home
    // open.
    void run(const QStringList& running) {
        recorder.running.clear();
        for (const QString& name : running)
            recorder.running.insert(QStringLiteral("firefox/") + name);
    }
};

} // namespace

TEST(CorvelleDelegate, RoutesOnlyWebLinksAndStampsEveryEvent)
{
    struct Case {
        const char* what;
        std::optional<QString> directObject;
        bool routed;
        bool logged;
    };
    // Three outcomes: web links are routed without a log line, missing or malformed input is
    // dropped silently, and a readable address of another kind is dropped with a log line.
    const Case cases[] = {
        {"a web page", QStringLiteral("https://example.org/a?b=c"), true, false},
        {"plain http, scheme in capitals", QStringLiteral("HTTP://127.0.0.1:8000/a"), true, false},
        {"no direct object", std::nullopt, false, false},
        {"an empty string", QStringLiteral(""), false, false},
        {"not a URL", QStringLiteral("http://exa mple.org/"), false, false},
        {"a local file", QStringLiteral("file:///etc/passwd"), false, true},
        {"a script", QStringLiteral("javascript:alert(1)"), false, true},
        {"an option in disguise", QStringLiteral("-profile"), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DelegateWorld world;
        world.run({"Home"});
        ASSERT_FALSE(world.delegate.dernierLien());
        // The capture encloses the one call, so output from building the world does not count as
        // its log.
        testing::internal::CaptureStderr();
        world.delegate.gererGetURL(platform::GetURLEvent{c.directObject});
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(world.delegate.dernierLien(), world.now) << "stamped before the URL is even read";
        EXPECT_EQ(world.recorder.delivered.size(), c.routed ? 1 : 0);
        EXPECT_EQ(log.find("[Corvelle] ") != std::string::npos, c.logged) << log;
    }
}

TEST(CorvelleDelegate, WithoutAModelLinksAreDropped)
{
    DelegateWorld world;
    world.run({"Home"});
    // Cleared after the world is complete, so a profile is open and the missing model alone keeps
    // the links from being delivered.
    CorvelleDelegate::state = nullptr;
    world.delegate.gererGetURL(platform::GetURLEvent{QStringLiteral("https://example.org/")});
    world.delegate.application({QUrl(QStringLiteral("https://example.org/"))});
    EXPECT_TRUE(world.recorder.delivered.isEmpty());
    EXPECT_TRUE(world.delegate.dernierLien());
}

TEST(CorvelleDelegate, OpenURLsRoutesEachInOrderAndBothWaitForTheirChoice)
{
    DelegateWorld world;
    world.run({"Home", "Work"});
    const QUrl first(QStringLiteral("https://example.org/1"));
    const QUrl second(QStringLiteral("https://example.org/2"));
    world.delegate.application({first, second});
    // With two profiles open the delegate cannot choose, so the picker lists both and nothing is
    // delivered yet.
    EXPECT_EQ(world.state->urlPickerProfiles(), (QStringList{"Home", "Work"}));
    EXPECT_EQ(world.state->pendingURL(), first.toString()) << "the first link is offered first";
    // The count includes the link now on offer: one shown and one behind it make 2.
    EXPECT_EQ(world.state->waitingLinkCount(), 2) << "and the second waits behind it, not dropped";
    EXPECT_EQ(world.delegate.dernierLien(), world.now);
}

TEST(CorvelleDelegate, RefusesReopeningForTwoSecondsAfterALink)
{
    DelegateWorld world;
    EXPECT_TRUE(world.delegate.applicationShouldHandleReopen(false)) << "no link yet";
    // An event without a URL also counts as a link for the time stamp.
    world.delegate.gererGetURL(platform::GetURLEvent{std::nullopt});
    EXPECT_FALSE(world.delegate.applicationShouldHandleReopen(false));
    // 1900 ms after the link is still refused, and 200 ms more make 2100 ms, past the limit; the
    // true passed here does not lift the refusal.
    world.now += 1900ms;
    EXPECT_FALSE(world.delegate.applicationShouldHandleReopen(true));
    world.now += 200ms;
    EXPECT_TRUE(world.delegate.applicationShouldHandleReopen(false));
}

TEST(CorvelleDelegate, LinksFromTheChannelArriveOnceRegistered)
{
    DelegateWorld world;
    world.run({"Work"});
    platform::LinkChannel channel(world.sandbox.root() + QStringLiteral("/links.sock"));
    // The program's own start links and a reopen request wait for the delegate.
    ASSERT_EQ(channel.start({QStringLiteral("https://example.org/start")}), platform::LinkChannel::Start::primary);
    // An empty list is a reopen request; it queues up behind the start link.
    channel.post({});
    QTest::qWait(20);
    EXPECT_TRUE(world.recorder.delivered.isEmpty());

    // Connected before the registration, so a reopen accepted during the first delivery would be
    // counted too.
    QSignalSpy reopened(&world.delegate, &CorvelleDelegate::reopenAccepted);
    world.delegate.applicationWillFinishLaunching(channel);
    world.delegate.applicationDidFinishLaunching(channel); // the same handlers again, not twice
    EXPECT_TRUE(world.recorder.delivered.isEmpty()) << "delivered on a later pass";
    QTest::qWaitFor([&] { return !world.recorder.delivered.isEmpty(); }, 1000);
    // Leaves time for a second copy of the link, which two sets of handlers would deliver.
    QTest::qWait(20);
    ASSERT_EQ(world.recorder.delivered.size(), 1);
    EXPECT_EQ(world.recorder.delivered.first().first, QStringLiteral("https://example.org/start"));
    EXPECT_EQ(reopened.count(), 0) << "the reopen request came right after a link";

    // The clock stood still during the first delivery, so 3 s more put this request past the 2 s
    // limit.
    world.now += 3s;
    channel.post({});
    QTest::qWaitFor([&] { return reopened.count() == 1; }, 1000);
    EXPECT_EQ(reopened.count(), 1);
}

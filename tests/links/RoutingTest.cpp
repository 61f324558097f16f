/*
 * Checks how AppState::route() picks a browser family, then a profile, and whether it delivers at
 * once, launches a profile app first, hands over to Safari or waits for a choice. World provides
 * Firefox and Brave with their profiles and a recorder that notes launches, load checks and
 * deliveries in place of real ones. Most of the setup goes through the settings store, written
 * before or after AppState is built depending on when the value is read. Settle() has to come
 * after the model is built and before a test relies on which profile apps exist.
 */
#include "LinkRecorder.h"
#include "clones/QLRCloneBuilder.h"
#include "model/AppState.h"
#include "platform/PropertyList.h"
#include "platform/SerialQueue.h"
#include "platform/UserDefaults.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// One store shared by the tests and the model, so a value written here is what AppState reads, and
// the other way round.
platform::UserDefaults& settings()
{
    return platform::UserDefaults::standard();
}

// An unknown id would dereference null, so only ids from the family table may be passed.
const AppFamily& family(const char* id)
{
    return *AppFamilies::byId(QString::fromLatin1(id));
}

QString clonePath(const char* familyId, const QString& profile)
{
    return QLRCloneBuilder::clonePathForAppLabel(family(familyId).label, profile);
}

// Creates just the folder skeleton with Contents/MacOS. No program is put inside, which is enough
// here because the recorder stands in for launching and delivering.
void buildClone(const char* familyId, const QString& profile)
{
    QDir().mkpath(clonePath(familyId, profile) + QStringLiteral("/Contents/MacOS"));
}

// A sandbox with Firefox (profiles Home, Test, Work, every profile app built)
// and Brave (profiles Perso, Work), plus whatever else a test installs.
struct World {
    // The sandbox comes first and so is destroyed last; the scope goes before the recorder whose
    // dependencies it installed.
    Sandbox sandbox;
    LinkRecorder recorder;
    std::optional<ScopedLinkDependencies> scope;

    explicit World(const QStringList& extraBundles = {})
    {
        sandbox.addBundle(QStringLiteral("Firefox"));
        sandbox.addBundle(QStringLiteral("Brave Browser"));
        for (const QString& bundle : extraBundles)
            sandbox.addBundle(bundle);
        // The two families keep profiles differently: Firefox lists them in profiles.ini, while
        // for Brave a folder in the user data is a profile. Both have one called Work, which lets
        // tests show that a name alone does not identify a profile.
        Sandbox::writeProfilesIni(family("firefox").profilesIniPath(), {"Work", "Home", "Test"});
        for (const char* name : {"Perso", "Work"})
            QDir().mkpath(family("brave").userDataDir(QString::fromLatin1(name)));
        scope.emplace(recorder.dependencies());
    }

    // Lets the start-up's profile-app preparation finish, so that it does not
    // rebuild or replace the profile apps a test arranges afterwards.
    void settle(AppState& state, const QStringList& built = {"Home", "Test", "Work"})
    {
        // Waits first and arranges afterwards. In the other order the model's background work
        // could put back a profile app that the loop below has just removed.
        state.cloneQueue().waitUntilIdle();
        QCoreApplication::processEvents();
        // Leaves exactly the named profile apps on disk: missing ones are created and the rest are
        // deleted, whatever the start-up had built.
        for (const char* name : {"Home", "Test", "Work"}) {
            const QString profile = QString::fromLatin1(name);
            if (built.contains(profile))
                buildClone("firefox", profile);
            else
                QDir(clonePath("firefox", profile)).removeRecursively();
        }
    }

    // Only the paths of the receiving profile apps, in order of delivery, for tests in which the
    // URL does not matter.
    QStringList deliveredApps() const
    {
        QStringList apps;
        for (const auto& [url, app] : recorder.delivered)
            apps.append(app);
        return apps;
    }
};

// Carries a query and a fragment, so a delivery that lost either part would not compare equal.
const QUrl kLink(QStringLiteral("https://example.org/page?q=1#top"));

} // namespace

// The family is settled in steps: the selected one if it is a browser, else the default if it is
// an installed browser, else the first installed browser. Each case has its own sandbox with
// nothing but the listed applications.
TEST(LinkRouting, ChoosesTheLinkFamily)
{
    struct Case {
        const char* what;
        QStringList bundles; // besides nothing: these are the only installed applications
        const char* selected;
        const char* defaultFamily;
        const char* expected; // nullptr: no browser family, Safari's turn
    };
    // In the fifth case Slack is selected and the default, Firefox, is not installed; Chromium and
    // Brave are, and Brave is taken although the case lists Chromium first. The order of the
    // families decides, not that of installation.
    const Case cases[] = {
        {"a selected browser wins over the default family", {"Firefox", "Brave Browser"}, "firefox", "brave", "firefox"},
        {"a selected browser other than Firefox is the link family", {"Firefox", "Brave Browser"}, "brave", "firefox",
         "brave"},
        {"an app selected: the default family", {"Firefox", "Brave Browser", "Slack"}, "slack", "brave", "brave"},
        {"Thunderbird selected, no default: the first browser", {"Thunderbird", "Slack", "Brave Browser"}, "thunderbird",
         nullptr, "brave"},
        {"default family not installed: the first browser", {"Slack", "Chromium", "Brave Browser"}, "slack", "firefox",
         "brave"},
        {"a default family that is no browser is skipped", {"Thunderbird", "Slack", "Chromium"}, "slack", "thunderbird",
         "chromium"},
        {"no browser at all", {"Thunderbird", "Slack"}, "slack", "thunderbird", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Sandbox sandbox;
        // No desktop entries: the system has no browser of last resort either.
        sandbox.setEnv("XDG_DATA_DIRS", sandbox.root() + QStringLiteral("/share"));
        for (const QString& bundle : c.bundles)
            sandbox.addBundle(bundle);
        // Every family used here gets a profile P, installed or not, so a family can be passed
        // over only for its missing application or for being no browser.
        for (const char* id : {"brave", "chromium", "slack"})
            QDir().mkpath(family(id).userDataDir(QStringLiteral("P")));
        Sandbox::writeProfilesIni(family("firefox").profilesIniPath(), {"P"});
        Sandbox::writeProfilesIni(family("thunderbird").profilesIniPath(), {"P"});
        settings().setValue(QStringLiteral("lastFamily"), QString::fromLatin1(c.selected));
        // A null default leaves both keys unset, which is not the same as naming a family that is
        // not installed.
        if (c.defaultFamily) {
            settings().setValue(QStringLiteral("defaultLinkProfile"), QStringLiteral("P"));
            settings().setValue(QStringLiteral("defaultLinkFamily"), QString::fromLatin1(c.defaultFamily));
        }
        LinkRecorder recorder;
        ScopedLinkDependencies scope(recorder.dependencies());
        AppState state;
        state.cloneQueue().waitUntilIdle();
        // A precondition of the case: the stored lastFamily must really have become the selection,
        // or the result below would prove nothing.
        ASSERT_EQ(state.selectedFamily().id, QString::fromLatin1(c.selected));

        state.route(kLink);
        if (c.expected) {
            EXPECT_EQ(state.selectedFamily().id, QString::fromLatin1(c.expected)) << "the main window follows the link";
            EXPECT_EQ(recorder.delivered.size(), 1);
            // value(0) yields an empty pair if nothing was delivered, so the failure is reported
            // without reading past the end of the list.
            EXPECT_EQ(recorder.delivered.value(0).second, clonePath(c.expected, QStringLiteral("P")));
        } else {
            EXPECT_EQ(state.selectedFamily().id, QString::fromLatin1(c.selected));
            EXPECT_TRUE(recorder.launched.isEmpty());
            EXPECT_TRUE(recorder.safariOpened.isEmpty()) << "no Safari and no other browser: nothing happens";
        }
    }
}

// Slack is the only other application and no browser, so the link has no family to go to and
// Safari is next in turn.
TEST(LinkRouting, FallsBackToSafariByItsIdentifier)
{
    Sandbox sandbox;
    sandbox.addBundle(QStringLiteral("Slack"));
    const QString safari = sandbox.addBundle(QStringLiteral("Utilities/Safari"));
    // The property list is read, given one more entry and written back, so what the sandbox put
    // there stays. This happens before AppState is built, so the identifier is in place from the
    // start.
    QVariantMap info = platform::readPropertyListFile(safari + QStringLiteral("/Contents/Info.plist"))->toMap();
    info.insert(QStringLiteral("CFBundleIdentifier"), QStringLiteral("com.apple.Safari"));
    platform::writePropertyListFile(safari + QStringLiteral("/Contents/Info.plist"), info);
    LinkRecorder recorder;
    ScopedLinkDependencies scope(recorder.dependencies());
    AppState state;

    state.route(kLink);
    ASSERT_EQ(recorder.safariOpened.size(), 1);
    // Safari gets the URL as it was routed, together with the path of the bundle that was found by
    // its identifier.
    EXPECT_EQ(recorder.safariOpened.first().first, kLink);
    EXPECT_EQ(recorder.safariOpened.first().second, safari);
}

// Follows the order of precedence for Firefox: a single running profile app, the default for
// links, the last profile, the selected profile, and finally the first one. Each case removes or
// spoils the steps above the one it aims at.
TEST(LinkRouting, PicksTheTargetProfile)
{
    struct Case {
        const char* what;
        QStringList running; // "family/profile"
        std::optional<QString> defaultProfile;
        std::optional<QString> defaultFamily;
        std::optional<QString> lastProfile;
        // An absent value leaves the selection as the start made it, while an empty string is
        // turned into no selection at all.
        std::optional<QString> selected; // after start; "" clears the selection
        std::optional<QString> expected; // the profile that receives the link
    };
    // A default counts only if its family fits and its profile exists. "Work" stored for Brave is
    // passed over although Firefox has a Work too, so Home, the last profile, gets the link;
    // "Gone" is no profile of Firefox, with the same result.
    const Case cases[] = {
        {"one open profile app gets it, whatever the defaults", {"firefox/Test"}, "Work", "firefox", "Home", {}, "Test"},
        {"an open Brave profile app does not count for Firefox", {"brave/Work"}, {}, {}, {}, "Test", "Test"},
        {"none open: the default for links", {}, "Work", "firefox", "Home", "Test", "Work"},
        {"a default stored without its family counts for any family", {}, "Work", {}, "Home", {}, "Work"},
        {"a default of another family is skipped for lastProfile", {}, "Work", "brave", "Home", "Test", "Home"},
        {"a stale default is skipped", {}, "Gone", "firefox", "Home", {}, "Home"},
        {"lastProfile gone: the selected profile", {}, {}, {}, "Gone", "Work", "Work"},
        {"nothing selected: the first profile", {}, {}, {}, {}, "", "Home"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        if (c.defaultProfile)
            settings().setValue(QStringLiteral("defaultLinkProfile"), *c.defaultProfile);
        if (c.defaultFamily)
            settings().setValue(QStringLiteral("defaultLinkFamily"), *c.defaultFamily);
        AppState state;
        // With the default argument the three Firefox profile apps are built, so none of these
        // cases has to launch one first.
        world.settle(state);
        if (c.selected)
            state.setSelectedProfile(c.selected->isEmpty() ? std::nullopt : c.selected);
        // lastProfile is read at routing time, not at start.
        if (c.lastProfile)
            settings().setValue(QStringLiteral("lastProfile"), *c.lastProfile);
        // Keys carry the family, so "brave/Work" is running and still leaves Firefox without an
        // open profile app.
        world.recorder.running = QSet<QString>(c.running.begin(), c.running.end());

        state.route(kLink);
        ASSERT_EQ(world.recorder.delivered.size(), 1);
        EXPECT_EQ(world.recorder.delivered.first().first, kLink.toString());
        EXPECT_EQ(world.recorder.delivered.first().second, clonePath("firefox", *c.expected));
        // Comparing the whole list also proves that the check ran once and for the receiver only.
        EXPECT_EQ(world.recorder.checked, QStringList{*c.expected}) << "a built profile app's load is checked";
        EXPECT_TRUE(world.recorder.launched.isEmpty()) << "built profile apps are not launched first";
        EXPECT_TRUE(state.urlPickerProfiles().isEmpty());
    }
}

// Home is selected but its profile app is removed, so routing has to launch it. Delivery depends
// on the outcome of that launch, which the recorder is told to report as a success or a failure.
TEST(LinkRouting, LaunchesAProfileAppThatIsNotBuiltAndDeliversOnlyWhenItOpened)
{
    for (const bool opened : {true, false}) {
        SCOPED_TRACE(opened ? "launch worked" : "launch failed");
        World world;
        world.recorder.launchSucceeds = opened;
        AppState state;
        // Leaves Home out, which deletes its profile app even if the start-up had prepared one.
        world.settle(state, {"Test", "Work"});
        state.setSelectedProfile(QStringLiteral("Home"));

        state.route(kLink);
        EXPECT_EQ(world.recorder.launched, QStringList{"Home"}) << "launched with the empty failure message";
        EXPECT_EQ(world.deliveredApps(), opened ? QStringList{clonePath("firefox", QStringLiteral("Home"))} : QStringList{});
        // The load check belongs to profile apps that were already built; one that has just been
        // launched goes without it.
        EXPECT_TRUE(world.recorder.checked.isEmpty());
        // When the profile app cannot be built, the shortcut launch carries the link.
        EXPECT_EQ(world.recorder.launchShortcutArguments, QList<QStringList>{QStringList{kLink.toString()}});
    }
}

TEST(LinkRouting, DropsTheLinkWhenTheFamilyHasNoProfile)
{
    World world;
    // The file goes before AppState is built, so the model starts with an empty Firefox list,
    // which the assertion below confirms.
    QFile::remove(family("firefox").profilesIniPath());
    AppState state;
    ASSERT_TRUE(state.profiles().isEmpty());
    // With nobody to receive it, the link must neither be launched nor delivered, nor wait for a
    // choice that could offer no one.
    state.route(kLink);
    EXPECT_TRUE(world.recorder.launched.isEmpty());
    EXPECT_TRUE(world.recorder.delivered.isEmpty());
    EXPECT_TRUE(state.urlPickerProfiles().isEmpty());
}

// Follows several links through the waiting line. A link with more than one open profile app joins
// the line with its own choices and family, and the picker properties describe only the one at its
// head.
TEST(LinkRouting, SeveralOpenProfilesWaitForTheUsersChoice)
{
    World world;
    AppState state;
    world.settle(state);
    QSignalSpy pickerChanged(&state, &AppState::urlPickerProfilesChanged);
    world.recorder.running = {QStringLiteral("firefox/Work"), QStringLiteral("firefox/Home")};

    state.route(kLink);
    EXPECT_EQ(state.urlPickerProfiles(), (QStringList{"Home", "Work"})) << "in the order of profiles";
    EXPECT_EQ(state.pendingURL(), kLink.toString());
    EXPECT_EQ(state.pendingLinkFamily(), QStringLiteral("firefox"));
    // One change for the whole update, so a panel listening to the signal is not set up twice for
    // the same link.
    EXPECT_EQ(pickerChanged.count(), 1);
    EXPECT_TRUE(world.recorder.delivered.isEmpty());

    // A link that finds one open profile app while the panel waits goes straight there.
    world.recorder.running = {QStringLiteral("firefox/Test")};
    // Only Test is open now, so there is nothing to ask. The link overtakes the waiting one and
    // leaves its choices and pending URL untouched.
    state.route(QUrl(QStringLiteral("http://127.0.0.1/other")));
    EXPECT_EQ(world.deliveredApps(), QStringList{clonePath("firefox", QStringLiteral("Test"))});
    EXPECT_EQ(state.urlPickerProfiles(), (QStringList{"Home", "Work"}));
    EXPECT_EQ(state.pendingURL(), kLink.toString());

    // Another link with two open waits behind the first: none replaces another.
    world.recorder.running = {QStringLiteral("firefox/Test"), QStringLiteral("firefox/Work")};
    const QUrl second(QStringLiteral("http://127.0.0.1/second"));
    // Its choices, Test and Work, are fixed now but stay unseen until the first link is dealt
    // with.
    state.route(second);
    EXPECT_EQ(state.urlPickerProfiles(), (QStringList{"Home", "Work"})) << "the first link still shows";
    EXPECT_EQ(state.pendingURL(), kLink.toString());
    // The link being offered is included, so the one on show and the one behind it make two.
    EXPECT_EQ(state.waitingLinkCount(), 2);

    // The user looks at Brave meanwhile; the choice brings Firefox back before delivering.
    state.selectFamily(family("brave"));
    world.recorder.delivered.clear();
    state.chooseURLProfile(QStringLiteral("Work"));
    // The waiting link remembers its family. Without that, Work would be looked up in Brave, which
    // has a profile of the same name.
    EXPECT_EQ(state.selectedFamily().id, QStringLiteral("firefox"));
    ASSERT_EQ(world.recorder.delivered.size(), 1);
    EXPECT_EQ(world.recorder.delivered.first(), qMakePair(kLink.toString(), clonePath("firefox", QStringLiteral("Work"))));
    // The choice moves the line forward at once: the second link appears with the profiles that
    // were open when it was routed.
    EXPECT_EQ(state.urlPickerProfiles(), (QStringList{"Test", "Work"})) << "then the second link's choice";
    EXPECT_EQ(state.pendingURL(), second.toString());

    state.chooseURLProfile(QStringLiteral("Test"));
    EXPECT_TRUE(state.urlPickerProfiles().isEmpty());
    EXPECT_FALSE(state.pendingURL());
    EXPECT_FALSE(state.pendingLinkFamily());
    ASSERT_EQ(world.recorder.delivered.size(), 2);
    EXPECT_EQ(world.recorder.delivered.last(), qMakePair(second.toString(), clonePath("firefox", QStringLiteral("Test"))));

    // Cancel drops the link.
    state.route(kLink);
    ASSERT_FALSE(state.urlPickerProfiles().isEmpty());
    world.recorder.delivered.clear();
    state.cancelURLPicker();
    EXPECT_TRUE(state.urlPickerProfiles().isEmpty());
    EXPECT_FALSE(state.pendingURL());
    EXPECT_FALSE(state.pendingLinkFamily());
    EXPECT_TRUE(world.recorder.delivered.isEmpty());

    // A choice with nothing waiting delivers nothing.
    state.chooseURLProfile(QStringLiteral("Work"));
    EXPECT_TRUE(world.recorder.delivered.isEmpty());
}

// One pair of settings, profile and family, holds the default for links. Setting it for a second
// family replaces the first, and both parts have to match for a profile to count as the default.
TEST(LinkRouting, TheDefaultForLinksIsOneForTheWholeProgram)
{
    World world;
    {
        // The inner block ends this model's life, so the next one can know the default only from
        // the stored settings.
        AppState state;
        QSignalSpy profileChanged(&state, &AppState::defaultLinkProfileChanged);
        QSignalSpy familyChanged(&state, &AppState::defaultLinkFamilyChanged);
        // Only the profile is passed in; the family is taken from the current selection, here
        // Firefox, and each of the two reports one change.
        state.setDefaultLinkProfile(QStringLiteral("Work"));
        EXPECT_EQ(settings().string(QStringLiteral("defaultLinkProfile")), QStringLiteral("Work"));
        EXPECT_EQ(settings().string(QStringLiteral("defaultLinkFamily")), QStringLiteral("firefox"));
        EXPECT_EQ(profileChanged.count(), 1);
        EXPECT_EQ(familyChanged.count(), 1);
        EXPECT_TRUE(state.isDefaultLinkProfile(QStringLiteral("Work")));
        EXPECT_FALSE(state.isDefaultLinkProfile(QStringLiteral("Home")));

        state.selectFamily(family("brave"));
        EXPECT_FALSE(state.isDefaultLinkProfile(QStringLiteral("Work"))) << "Brave's Work is another profile";
        state.setDefaultLinkProfile(QStringLiteral("Perso"));
        EXPECT_EQ(settings().string(QStringLiteral("defaultLinkFamily")), QStringLiteral("brave"));
        state.selectFamily(family("firefox"));
        // The stored pair is now Perso and brave, so coming back to Firefox does not revive its
        // earlier default.
        EXPECT_FALSE(state.isDefaultLinkProfile(QStringLiteral("Work"))) << "setting it for Brave replaced Firefox's";
    }
    {
        AppState state;
        EXPECT_EQ(state.defaultLinkProfile(), QStringLiteral("Perso"));
        EXPECT_EQ(state.defaultLinkFamily(), QStringLiteral("brave"));
        // Clearing removes both keys instead of storing empty values, so no family is left behind
        // to limit a default set by name alone.
        state.setDefaultLinkProfile(std::nullopt);
        EXPECT_FALSE(state.defaultLinkProfile());
        EXPECT_FALSE(state.defaultLinkFamily());
        EXPECT_FALSE(settings().contains(QStringLiteral("defaultLinkProfile")));
        EXPECT_FALSE(settings().contains(QStringLiteral("defaultLinkFamily")));
    }
    // Writes the name without a family, the keys having been removed above. Such an entry belongs
    // to no family, so the comparison uses the name only and gives the same answer after switching
    // to Brave.
    settings().setValue(QStringLiteral("defaultLinkProfile"), QStringLiteral("Test"));
    AppState state;
    EXPECT_TRUE(state.isDefaultLinkProfile(QStringLiteral("Test"))) << "no family stored: any selected family";
    state.selectFamily(family("brave"));
    EXPECT_TRUE(state.isDefaultLinkProfile(QStringLiteral("Test"))) << "still: the name alone decides";
}

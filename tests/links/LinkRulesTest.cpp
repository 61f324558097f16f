// Rules, clean-up and the routing decision, without processes: a world of
// families, profiles and open profiles made up for each case.
#include "links/LinkDecision.h"
#include "platform/PropertyList.h"
#include "platform/UserDefaults.h"
#include "support/Sandbox.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QTemporaryFile>
#include <gtest/gtest.h>

#include <unistd.h>

using links::LinkRule;
using links::LinkTarget;
using links::RouteDecision;

namespace {

// Looks the family up by id and dereferences the result unchecked, so pass only ids that
// AppFamilies knows. The fake world copies these entries into its list, so a test can change which
// families are installed without touching the catalogue.
const AppFamily& family(const char* id)
{
    return *AppFamilies::byId(QString::fromLatin1(id));
}

// Families Firefox (Home, Work), Chromium (Dev, Research), Thunderbird (Mail);
// Firefox selected. "id/profile" names what runs.
struct FakeWorld : links::LinkWorld {
    // The order here decides results. Without a selected browser or a default, the first browser
    // in this list gets the link, and a panel lists profiles by family in this order. Thunderbird
    // is there as an installed family that must not become a link target.
    QList<AppFamily> installed{family("firefox"), family("chromium"), family("thunderbird")};
    // Keyed by family id, with profiles in the order the decision sees them. "First profile" for
    // Firefox therefore means Home, and two open Firefox profiles are listed as Home, then Work,
    // whatever order a test row names them in.
    QHash<QString, QStringList> names{{"firefox", {"Home", "Work"}}, {"chromium", {"Dev", "Research"}}, {"thunderbird", {"Mail"}}};
    QString selected = QStringLiteral("firefox");
    std::optional<QString> selectedName;
    QSet<QString> apps; // profile apps running
    QSet<QString> held; // profiles held by any process (apps hold theirs too)
    std::optional<QString> defaultProfile, defaultFamily, last;

    QList<AppFamily> families() const override { return installed; }
    QString selectedFamilyId() const override { return selected; }
    std::optional<QString> selectedProfile() const override { return selectedName; }
    // A family without an entry gets an empty list, the same answer as for an installed family
    // with no profiles.
    QStringList profiles(const AppFamily& f) const override { return names.value(f.id); }
    bool profileAppOpen(const AppFamily& f, const QString& p) const override { return apps.contains(f.id + '/' + p); }
    // Joins both sets, so a test row names a running profile app once, under apps, and it counts
    // as held too. The reverse does not hold: a profile named only under held is not an open
    // profile app, which is how a shortcut is told apart while the every-browser switch is off.
    bool profileHeld(const AppFamily& f, const QString& p) const override
    {
        return held.contains(f.id + '/' + p) || apps.contains(f.id + '/' + p);
    }
    std::optional<QString> defaultLinkProfile() const override { return defaultProfile; }
    std::optional<QString> defaultLinkFamily() const override { return defaultFamily; }
    std::optional<QString> lastProfile() const override { return last; }
};

// Builds a rule in its stored form, a map rather than a LinkRule, so that compiling and reading
// are tested too. A null argument leaves its key out instead of storing an empty string; this is
// how the tests make rules without an address, and incomplete ones.
QVariantMap rule(const char* pattern, const char* familyId, const char* profile)
{
    QVariantMap map;
    if (pattern)
        map.insert("pattern", QString::fromUtf8(pattern));
    if (familyId)
        map.insert("family", QString::fromLatin1(familyId));
    if (profile)
        map.insert("profile", QString::fromUtf8(profile));
    return map;
}

// Takes the map by value, so a rule shared between test rows stays unchanged and calls can be
// nested around rule().
QVariantMap with(QVariantMap map, const char* key, const QVariant& value)
{
    map.insert(QString::fromLatin1(key), value);
    return map;
}

// The decision in one line: "deliver chromium/Dev rule 1", "choose firefox/Work+chromium/Dev …".
QString summary(const RouteDecision& d)
{
    // Flattens a decision so that one string comparison covers kind, targets, their order and the
    // reason. The rule number, "ask" and "private window" are not added here; they come from
    // reasonText(), so a change to its wording changes the expected strings throughout these
    // tests.
    switch (d.kind) {
    case RouteDecision::Kind::deliver:
        return QStringLiteral("deliver %1/%2 %3").arg(d.familyId, d.profile, d.reasonText());
    case RouteDecision::Kind::choose: {
        QStringList names;
        // A star marks an open profile. With only Research open, an ask rule gives
        // "chromium/Research*+firefox/Home+firefox/Work+chromium/Dev": open ones first, then the
        // rest in the world's own order.
        for (const LinkTarget& t : d.choices)
            names.append(t.familyId + '/' + t.profile + (t.open ? "*" : ""));
        return QStringLiteral("choose ") + names.join('+') + ' ' + d.reasonText();
    }
    case RouteDecision::Kind::safari:
        return QStringLiteral("safari");
    case RouteDecision::Kind::nothing:
        return QStringLiteral("nothing");
    }
    return {};
}

// Standard error of the process into a string, for the log lines.
class LogCapture {
public:
    // Redirects descriptor 2 itself, so output is caught whichever library writes it. The file
    // must be open before its handle is used, and stderr is flushed first so that text already
    // buffered still goes to the old destination. The duplicate of descriptor 2 is what restore()
    // later puts back.
    LogCapture()
    {
        m_file.open();
        std::fflush(stderr);
        m_saved = ::dup(2);
        ::dup2(m_file.handle(), 2);
    }
    ~LogCapture() { restore(); }
    // Ends the capture before reading, because restoring also flushes buffered text into the file.
    // What is written to stderr afterwards is no longer caught, and a further call reads the same
    // file again. Empty lines are dropped, so the size of the list is the number of log lines with
    // text.
    QStringList lines()
    {
        restore();
        // Opened a second time by name to read from the beginning: the position of the capturing
        // handle stands behind what was written. The temporary file exists until this object is
        // destroyed.
        QFile in(m_file.fileName());
        in.open(QIODevice::ReadOnly);
        return QString::fromUtf8(in.readAll()).split('\n', Qt::SkipEmptyParts);
    }

private:
    // Runs from lines() and again from the destructor, so a negative m_saved makes the second run
    // do nothing. The flush must come before the descriptor is switched back, or buffered log text
    // would land on the real stderr instead of in the file.
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, 2);
        ::close(m_saved);
        m_saved = -1;
    }
    QTemporaryFile m_file;
    int m_saved = -1;
};

} // namespace

// Runs decideRoute over a table, with a new FakeWorld for each row so that open profiles do not
// carry over. Unless a row says otherwise, Firefox is selected with no default, last or selected
// profile, so a link that no rule or open profile claims ends at "firefox/Home first profile".
TEST(LinkDecision, LinksRulesCleanupAndOpenProfiles)
{
    // These two overlap on purpose: both match github.com/acme/x, so the order in which a row
    // lists them decides the winner. Reported rule numbers are positions in the stored list
    // counted from 1, skipped entries included: a 42, a rule without target and then this one give
    // "rule 3".
    const QVariantMap github = rule("github.com", "chromium", "Dev");
    const QVariantMap acme = rule("github.com/acme/*", "firefox", "Work");
    struct Case {
        const char* what;
        const char* link;
        QVariantList rules;
        // The first switch is unwrapping, the second is dropping tracking parameters; {} turns
        // both off.
        links::CleanupSwitches cleanup;
        bool everyBrowser;
        QStringList apps;
        QStringList held;
        const char* expected;
        const char* cleaned = nullptr; // when the clean-up changes the link
    };
    const QString wrapped = QStringLiteral("https://www.google.com/url?sa=t&q=https%3A%2F%2Fgithub.com%2Facme%2Fx%3Fa%3D1&usg=X");
    const Case cases[] = {
        // Rules
        {"a host rule sends every link of the host to another browser", "https://GitHub.com/acme/x", {github}, {}, false,
         {"firefox/Work"}, {}, "deliver chromium/Dev rule 1"},
        {"a path pattern matches below it", "https://github.com/acme/tools?x=1", {acme, github}, {}, false, {}, {},
         "deliver firefox/Work rule 1"},
        {"a path pattern does not match another path", "https://github.com/other", {acme, github}, {}, false, {}, {},
         "deliver chromium/Dev rule 2"},
        {"the path is case-sensitive, the host is not", "https://GITHUB.COM/Acme/x", {acme}, {}, false, {}, {},
         "deliver firefox/Home first profile"},
        {"*. matches subdomains, not the bare host", "http://docs.example.com/a", {rule("*.example.com", "chromium", "Research")},
         {}, false, {}, {}, "deliver chromium/Research rule 1"},
        {"*. does not match the bare host", "http://example.com/a", {rule("*.example.com", "chromium", "Research")}, {},
         false, {}, {}, "deliver firefox/Home first profile"},
        {"? is one character", "https://a1.test/x", {rule("a?.test/x", "chromium", "Dev")}, {}, false, {}, {},
         "deliver chromium/Dev rule 1"},
        {"a port must be named to be matched on", "https://intranet:8443/x", {rule("intranet:8443/*", "chromium", "Dev")},
         {}, false, {}, {}, "deliver chromium/Dev rule 1"},
        {"the first matching rule wins", "https://github.com/acme/x", {github, acme}, {}, false, {}, {},
         "deliver chromium/Dev rule 1"},
        {"a rule whose profile is gone is passed over", "https://github.com/", {rule("github.com", "chromium", "Gone"), acme, github},
         {}, false, {}, {}, "deliver chromium/Dev rule 3"},
        {"a rule whose family is not installed is passed over", "https://github.com/", {rule("github.com", "brave", "Dev"), github},
         {}, false, {}, {}, "deliver chromium/Dev rule 2"},
        {"a family that is no browser is no target", "https://github.com/", {rule("github.com", "thunderbird", "Mail")}, {},
         false, {}, {}, "deliver firefox/Home first profile"},
        {"a private rule asks for a private window", "https://bank.test/", {with(rule("bank.test", "firefox", "Home"), "private", true)},
         {}, false, {}, {}, "deliver firefox/Home rule 1, private window"},
        {"an ask rule offers every browser's profiles, open ones first", "https://shop.test/",
         {with(rule("shop.test", nullptr, nullptr), "ask", true)}, {}, false, {"chromium/Research"}, {},
         "choose chromium/Research*+firefox/Home+firefox/Work+chromium/Dev rule 1, ask"},
        {"malformed rules do not count and do not shift the numbers", "https://github.com/",
         {QVariant(42), rule("github.com", nullptr, nullptr), github}, {}, false, {}, {}, "deliver chromium/Dev rule 3"},
        // Clean-up
        {"a search redirect is unwrapped before the rules", wrapped.toUtf8().constData(), {acme}, {true, false}, false, {}, {},
         "deliver firefox/Work rule 1", "https://github.com/acme/x?a=1"},
        {"unwrapping off: the wrapper is what the rules see", wrapped.toUtf8().constData(), {acme}, {false, true}, false, {}, {},
         "deliver firefox/Home first profile"},
        {"tracking parameters go, the rest stays in order", "https://news.test/a?b=2&utm_source=x&a=1&fbclid=Z#frag", {}, {false, true},
         false, {}, {}, "deliver firefox/Home first profile", "https://news.test/a?b=2&a=1#frag"},
        {"a link with credentials is routed as it came", "https://user:pw@github.com/?utm_source=x", {github}, {true, true}, false,
         {}, {}, "deliver firefox/Home first profile"},
        // Open profiles, the switch off: today's routing
        {"one open Firefox profile app", "https://a.test/", {}, {}, false, {"firefox/Work"}, {}, "deliver firefox/Work open profile"},
        {"two open: the panel with the family's open ones", "https://a.test/", {}, {}, false, {"firefox/Work", "firefox/Home"}, {},
         "choose firefox/Home*+firefox/Work* several open profiles, ask"},
        {"a shortcut does not count while the switch is off", "https://a.test/", {}, {}, false, {}, {"firefox/Work"},
         "deliver firefox/Home first profile"},
        {"another browser's profile app does not count while the switch is off", "https://a.test/", {}, {}, false,
         {"chromium/Dev"}, {}, "deliver firefox/Home first profile"},
        // The switch on
        {"switch on: another browser's open profile gets it", "https://a.test/", {}, {}, true, {"chromium/Dev"}, {},
         "deliver chromium/Dev open profile"},
        {"switch on: a shortcut counts", "https://a.test/", {}, {}, true, {}, {"firefox/Work"}, "deliver firefox/Work open profile"},
        {"switch on: several open, grouped by browser", "https://a.test/", {}, {}, true, {"chromium/Research"},
         {"firefox/Work", "chromium/Dev"}, "choose firefox/Work*+chromium/Dev*+chromium/Research* several open profiles, ask"},
        {"switch on: a rule still comes first", "https://github.com/", {github}, {}, true, {"firefox/Work"}, {},
         "deliver chromium/Dev rule 1"},
        {"switch on, nothing open: the defaults", "https://a.test/", {}, {}, true, {}, {}, "deliver firefox/Home first profile"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeWorld world;
        // Sets lose the order of the row's list, so the order in an expected panel can only come
        // from the world's families and profiles.
        world.apps = QSet<QString>(c.apps.begin(), c.apps.end());
        world.held = QSet<QString>(c.held.begin(), c.held.end());
        const links::RuleBook book = links::RuleBook::compile(c.rules);
        // The rules are compiled from the raw list, malformed entries included. The null pointer
        // says that the application the link came from is unknown.
        const RouteDecision decision = links::decideRoute(QString::fromUtf8(c.link), book, {c.cleanup, c.everyBrowser, nullptr}, world);
        EXPECT_EQ(summary(decision), QString::fromUtf8(c.expected)) << summary(decision).toStdString();
        // The decision carries the link to open, so this checks the clean-up as well. A row
        // without a cleaned form demands the link back exactly as given, including the capitals in
        // GitHub.com.
        EXPECT_EQ(decision.link, QString::fromUtf8(c.cleaned ? c.cleaned : c.link));
    }
}

// Pins the order used when no rule and no open profile decides: default for links, last launched,
// selected, then first profile. A name counts only if it exists in the family that gets the link:
// a default of Dev in chromium is passed over while Firefox is selected, and a last profile "Gone"
// gives way to the selected Work.
TEST(LinkDecision, FallBacksWithoutRulesAreTodaysRouting)
{
    struct Case {
        const char* what;
        const char* selected;
        std::optional<QString> selectedName, defaultProfile, defaultFamily, last;
        bool noFirefoxProfiles = false;
        const char* expected;
    };
    const Case cases[] = {
        {"the default for links", "firefox", "Work", "Work", "firefox", "Home", false, "deliver firefox/Work default profile"},
        {"a default stored without family counts for the link family", "firefox", {}, "Work", {}, {}, false,
         "deliver firefox/Work default profile"},
        {"a default of another family: the last launched", "firefox", {}, "Dev", "chromium", "Work", false,
         "deliver firefox/Work last launched profile"},
        {"then the selected profile", "firefox", "Work", {}, {}, "Gone", false, "deliver firefox/Work selected profile"},
        {"then the first profile", "firefox", {}, {}, {}, {}, false, "deliver firefox/Home first profile"},
        {"no profile at all: nothing", "firefox", {}, {}, {}, {}, true, "nothing"},
        {"a family that is no browser selected: the default's family", "thunderbird", "Mail", "Research", "chromium", {}, false,
         "deliver chromium/Research default profile"},
        {"no browser selected and no default: the first browser", "thunderbird", "Mail", {}, {}, {}, false,
         "deliver firefox/Home first profile"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeWorld world;
        world.selected = QString::fromLatin1(c.selected);
        world.selectedName = c.selectedName;
        world.defaultProfile = c.defaultProfile;
        world.defaultFamily = c.defaultFamily;
        world.last = c.last;
        // Empties Firefox alone. Chromium still has Dev and Research, yet the expected result is
        // "nothing": the decision does not move on to another browser when the selected one has no
        // profiles.
        if (c.noFirefoxProfiles)
            world.names.insert("firefox", {});
        const RouteDecision d = links::decideRoute("https://a.test/", links::RuleBook::compile({}), {}, world);
        EXPECT_EQ(summary(d), QString::fromLatin1(c.expected));
    }
    // With no browser installed at all the result is "safari", not "nothing", which is kept for a
    // browser without profiles.
    FakeWorld onlyMail;
    onlyMail.installed = {family("thunderbird")};
    onlyMail.selected = "thunderbird";
    EXPECT_EQ(summary(links::decideRoute("https://a.test/", links::RuleBook::compile({}), {}, onlyMail)), "safari");
}

TEST(LinkDecision, SourceRulesMatchTheApplicationTheLinkCameFrom)
{
    FakeWorld world;
    // The first rule names only a source and so accepts any address; the second needs both address
    // and source to match.
    const links::RuleBook book = links::RuleBook::compile(
        {with(rule(nullptr, "chromium", "Dev"), "source", "thunderbird"),
         with(rule("*.corp.test", "chromium", "Research"), "source", "org.gnome.Evolution")});
    // A source can go by several names, and a rule matches if its source fits one of them; here
    // "thunderbird" is the last.
    const links::SourceApplication mail{{"thunderbird-esr.desktop", "Thunderbird", "thunderbird"}};
    const links::SourceApplication evolution{{"org.gnome.Evolution"}};
    EXPECT_EQ(summary(links::decideRoute("https://a.test/", book, {{}, false, &mail}, world)), "deliver chromium/Dev rule 1");
    EXPECT_EQ(summary(links::decideRoute("https://a.test/", book, {{}, false, nullptr}, world)),
              "deliver firefox/Home first profile")
        << "an unknown source matches no source rule";
    EXPECT_EQ(summary(links::decideRoute("https://x.corp.test/", book, {{}, false, &evolution}, world)),
              "deliver chromium/Research rule 2")
        << "address and source must both match";
    // Neither rule fits: the first wants another source, and the second has the right source but
    // the wrong host.
    EXPECT_EQ(summary(links::decideRoute("https://x.other.test/", book, {{}, false, &evolution}, world)),
              "deliver firefox/Home first profile");
}

TEST(LinkCleanup, UnwrapsOnlyKnownWrappersOfHttpLinks)
{
    const links::CleanupSwitches unwrap{true, false};
    struct Case {
        const char* link;
        const char* expected;
    };
    const Case cases[] = {
        {"https://eur01.safelinks.protection.outlook.com/?url=https%3A%2F%2Fexample.org%2Fa%3Fb%3D1&data=x",
         "https://example.org/a?b=1"},
        {"https://l.facebook.com/l.php?u=http%3A%2F%2Fexample.org%2F&h=AT0", "http://example.org/"},
        {"https://www.google.com/url?q=javascript%3Aalert(1)", "https://www.google.com/url?q=javascript%3Aalert(1)"},
        {"https://www.google.com/url?q=file%3A%2F%2F%2Fetc%2Fpasswd", "https://www.google.com/url?q=file%3A%2F%2F%2Fetc%2Fpasswd"},
        {"https://evil.test/url?q=https%3A%2F%2Fexample.org%2F", "https://evil.test/url?q=https%3A%2F%2Fexample.org%2F"},
        {"https://www.google.com/search?q=https%3A%2F%2Fexample.org%2F", "https://www.google.com/search?q=https%3A%2F%2Fexample.org%2F"},
        // A wrapper around a wrapper.
        {"https://eur01.safelinks.protection.outlook.com/?url=https%3A%2F%2Fwww.google.com%2Furl%3Fq%3Dhttps%253A%252F%252Fexample.org%252F",
         "https://example.org/"},
        {"mailto:someone@example.org", "mailto:someone@example.org"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(links::cleanLink(QString::fromLatin1(c.link), unwrap), QString::fromLatin1(c.expected)) << c.link;
}

// Parameters are cut out of the text, not parsed and written anew, so %41, + and an empty
// parameter between two ampersands survive. Names match in any case, the question mark goes with
// the last parameter, and the fragment is left alone even if it looks like a tracking parameter.
// Links with a user name or another scheme are not touched.
TEST(LinkCleanup, DropsTrackingParametersAndKeepsTheRestByteForByte)
{
    const links::CleanupSwitches strip{false, true};
    struct Case {
        const char* link;
        const char* expected;
    };
    const Case cases[] = {
        {"https://a.test/p?utm_source=x&utm_medium=y", "https://a.test/p"},
        {"https://a.test/p?z=%2F&gclid=1&A=%41+b&msclkid=2#utm_source=frag", "https://a.test/p?z=%2F&A=%41+b#utm_source=frag"},
        {"https://a.test/p?UTM_Campaign=1&keep", "https://a.test/p?keep"},
        {"https://a.test/p?a=1&&b", "https://a.test/p?a=1&&b"},
        {"https://a.test/p?utm_source=1#", "https://a.test/p#"},
        {"https://user@a.test/p?utm_source=1", "https://user@a.test/p?utm_source=1"},
        {"ftp://a.test/p?utm_source=1", "ftp://a.test/p?utm_source=1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(links::cleanLink(QString::fromLatin1(c.link), strip), QString::fromLatin1(c.expected)) << c.link;
}

TEST(LinkSettings, KeepsUnknownKeysAndOtherSettingsAndSkipsMalformedRulesWithOneLine)
{
    Sandbox sandbox;
    platform::UserDefaults& settings = platform::UserDefaults::standard();
    settings.setValue("language", "de");
    QVariantMap future = with(rule("github.com", "chromium", "Dev"), "colourOfTheWeek", "teal");
    // Of these seven entries only the first and the last are readable. The others are no map, have
    // a wrong type for "private", an overlong pattern, no family, or ask without anything to match
    // on.
    const QVariantList stored = {
        future,
        QStringLiteral("not a rule"),
        with(rule("a.test", "firefox", "Work"), "private", QStringLiteral("yes")),
        rule(QString(10000, 'x').toUtf8().constData(), "firefox", "Work"),
        rule("b.test", nullptr, "Work"),
        with(rule(nullptr, nullptr, nullptr), "ask", true),
        with(rule("c.test", nullptr, nullptr), "ask", true),
    };
    settings.setValue(links::keys::rules, stored);
    settings.setValue(links::keys::cleanup, QVariantMap{{"unwrap", true}, {"stripTracking", "no"}, {"later", 1}});
    settings.setValue(links::keys::everyBrowser, true);

    LogCapture log;
    const links::LinkSettings read = links::readLinkSettings(settings);
    const QStringList lines = log.lines();
    // Must stop the test on failure, since the next lines index into the list.
    ASSERT_EQ(read.rules.size(), 2);
    EXPECT_EQ(read.rules.at(0).family, "chromium");
    EXPECT_TRUE(read.rules.at(1).ask);
    EXPECT_TRUE(read.cleanup.unwrap);
    EXPECT_FALSE(read.cleanup.stripTracking) << "a wrong type reads as off";
    EXPECT_TRUE(read.everyBrowser);
    // One line for each of the five rejected rules. The wrong type in the clean-up switches is
    // read as off without adding a line.
    EXPECT_EQ(lines.size(), 5) << lines.join('\n').toStdString();
    EXPECT_TRUE(links::readLinkSettings(settings).rules.size() == 2 && log.lines() == lines) << "read again: no new lines";

    // Saved after an edit: the unknown key stays in its rule, unreadable entries
    // stay after the rules, and the other settings stay.
    QList<LinkRule> rules = read.rules;
    // Edits a copy of what was read, as a settings window would; the list holds only the two
    // readable rules.
    rules[0].profile = "Research";
    links::writeLinkRules(settings, rules);
    links::writeCleanup(settings, {false, true});
    // Reads the raw list, because reading it as rules would hide the unreadable entries. Two rules
    // and five kept entries make seven, and "not a rule", stored second before, now stands at
    // index 2, right after the readable ones.
    const QVariantList saved = settings.value(links::keys::rules).toList();
    ASSERT_EQ(saved.size(), 7);
    EXPECT_EQ(saved.at(0).toMap().value("colourOfTheWeek"), "teal");
    EXPECT_EQ(saved.at(0).toMap().value("profile"), "Research");
    EXPECT_EQ(saved.at(2), QVariant(QStringLiteral("not a rule")));
    EXPECT_EQ(settings.string("language"), "de");
    // Writing the switches updates the stored map rather than replacing it, so the unknown key
    // "later" survives while the wrongly typed "no" becomes a real true.
    EXPECT_EQ(settings.value(links::keys::cleanup).toMap().value("later"), 1);
    EXPECT_EQ(settings.value(links::keys::cleanup).toMap().value("stripTracking"), true);
}

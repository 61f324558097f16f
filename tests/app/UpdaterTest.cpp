/*
 * Exercises updating from version comparison and feed parsing up to checks, downloads, signatures
 * and the alerts a user clicks. Feeds are put together as text by appcast() and item(), served by
 * a LocalHttpServer, and requested through an Updater that reports by signal. UpdaterWorld ties
 * server, configuration and updater together and turns each signal into a return value. The server
 * answers on the test's own event loop, so a test has to wait by running that loop; blocking the
 * main thread would stop the server too.
 */
#include "LocalHttpServer.h"
#include "app/updates/Appcast.h"
#include "app/updates/StandardUpdaterController.h"
#include "app/updates/UpdateAlerts.h"
#include "app/updates/UpdateSignature.h"
#include "app/updates/Updater.h"
#include "app/updates/VersionNumber.h"
#include "i18n/LocaleStore.h"
#include "platform/UserDefaults.h"
#include "support/Sandbox.h"

#include <QAbstractButton>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <future>

#include <openssl/evp.h>
#include <openssl/pem.h>

using namespace std::chrono_literals;

namespace {

// Wraps items in the RSS envelope that declares the sparkle prefix; without that declaration the
// sparkle names inside the items would not be valid. Empty items give a channel without releases.
QByteArray appcast(const QByteArray& items)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<rss version=\"2.0\" xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\">\n"
           "<channel><title>Corvelle</title>\n"
        + items + "</channel></rss>\n";
}

// One release, with its notes address made from the version, so "1.5" gets a page ending in
// notes/1.5. The arguments go into the XML unescaped, and extra follows a closing quote directly,
// so it has to begin with a space.
QByteArray item(const QByteArray& version, const QByteArray& url = "https://example.org/Corvelle.zip",
                const QByteArray& extra = {})
{
    return "<item><title>Corvelle " + version + "</title>"
           "<sparkle:releaseNotesLink>https://example.org/notes/" + version + "</sparkle:releaseNotesLink>"
           "<enclosure url=\"" + url + "\" length=\"1234\" type=\"application/octet-stream\" sparkle:version=\""
        + version + "\"" + extra + "/></item>\n";
}

QString fixture(const QString& name)
{
    return QStringLiteral(CORVELLE_FIXTURES_DIR "/updates/") + name;
}

// The key pair kept for tests (never the project's): its public half as the
// program reads keys, and signatures made with its private half.
QByteArray testPublicKey()
{
    return Sandbox::readFile(fixture(QStringLiteral("test-update-key.pub"))).trimmed();
}

// Returns the signature in base64, or an empty array when the key cannot be read or signing fails.
// Callers that expect a refusal must rule out the empty result, since an unsigned release is
// refused as well.
QByteArray signWithTestKey(const QByteArray& data)
{
    QFile pem(fixture(QStringLiteral("test-update-key.pem")));
    if (!pem.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = pem.readAll();
    // The BIO reads straight from the memory of text without copying it, so text has to stay alive
    // until the key is parsed.
    BIO* bio = BIO_new_mem_buf(text.constData(), int(text.size()));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    // An Ed25519 signature is 64 bytes, which makes 88 characters of base64.
    unsigned char signature[64];
    size_t length = sizeof signature;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    // A key that failed to load stops the chain before OpenSSL is called. No digest is named
    // because Ed25519 does its own hashing, and for the same reason it signs in one call and not
    // in updates.
    const bool signed_ = key && EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key) == 1
        && EVP_DigestSign(context, signature, &length, reinterpret_cast<const unsigned char*>(data.constData()),
                          size_t(data.size()))
            == 1;
    EVP_MD_CTX_free(context);
    EVP_PKEY_free(key);
    return signed_ ? QByteArray(reinterpret_cast<const char*>(signature), qsizetype(length)).toBase64() : QByteArray();
}

// The updater asks for its configuration through the lambda, so a test can change configuration
// after construction and the next check or download uses the new values. configuration is declared
// before updater and so is there whenever the lambda runs.
struct UpdaterWorld {
    Sandbox sandbox; // finds the fetch program among the tools
    LocalHttpServer server;
    Updater::Configuration configuration;
    Updater updater{[this] { return configuration; }};
    std::optional<Updater::CheckOutcome> outcome;
    std::optional<Updater::DownloadOutcome> download;

    UpdaterWorld()
    {
        configuration.feedUrl = server.url(QStringLiteral("/appcast.xml"));
        configuration.currentVersion = QStringLiteral("1.9");
        // Both outcomes are hooked up before start(), so none reported from then on is missed.
        QObject::connect(&updater, &Updater::checkFinished, [this](const Updater::CheckOutcome& o) { outcome = o; });
        QObject::connect(&updater, &Updater::downloadFinished, [this](const Updater::DownloadOutcome& o) { download = o; });
        updater.start();
    }

    // Runs one check to its end. The old outcome is cleared before the request, so one reported at
    // once is not wiped out. If nothing comes within 30 seconds the expectation fails and a
    // default outcome is returned, which lets the test go on without reading an empty optional.
    Updater::CheckOutcome check()
    {
        outcome.reset();
        updater.checkForUpdates();
        EXPECT_TRUE(QTest::qWaitFor([this] { return outcome.has_value(); }, 30000));
        return outcome.value_or(Updater::CheckOutcome{});
    }

    // Works in the same order as check(): clear, request, wait. That matters for a download
    // refused without any request, whose outcome may come straight away.
    Updater::DownloadOutcome fetch(const AppcastItem& release)
    {
        download.reset();
        updater.downloadUpdate(release);
        EXPECT_TRUE(QTest::qWaitFor([this] { return download.has_value(); }, 30000));
        return download.value_or(Updater::DownloadOutcome{});
    }
};

} // namespace

TEST(VersionNumber, ComparesNumberByNumber)
{
    // Numbers are compared one by one: the first ones are equal, then 10 is greater than 9.
    // Compared as text, "1.10" would come before "1.9".
    EXPECT_EQ(VersionNumber::compare(QStringLiteral("1.10"), QStringLiteral("1.9")), 1);
    EXPECT_EQ(VersionNumber::compare(QStringLiteral("1.9"), QStringLiteral("1.10")), -1);
    // Numbers that are absent count as zero, so "2" equals "2.0.0".
    EXPECT_EQ(VersionNumber::compare(QStringLiteral("2"), QStringLiteral("2.0.0")), 0);
    EXPECT_EQ(VersionNumber::compare(QStringLiteral("3.0.1"), QStringLiteral("3.0")), 1);
    // In turn: nothing at all, a letter after a number, an empty part, a letter in front, and a
    // sign.
    for (const char* notAVersion : {"", "1.2b", "1..2", "v1", "1.-2"})
        EXPECT_FALSE(VersionNumber::compare(QString::fromLatin1(notAVersion), QStringLiteral("1"))) << notAVersion;

    // Bounded: at most 8 numbers and 64 characters.
    EXPECT_EQ(VersionNumber::compare(QStringLiteral("1.2.3.4.5.6.7.9"), QStringLiteral("1.2.3.4.5.6.7.8")), 1);
    EXPECT_FALSE(VersionNumber::parse(QStringLiteral("1.2.3.4.5.6.7.8.9")));
    const QString eighteen(18, QLatin1Char('1'));
    // Three runs of 18 digits, two dots and the 8 characters of ".1234567" make 54 + 2 + 8 = 64.
    // That is only four numbers, so adding one digit breaks the length limit and not the limit on
    // numbers.
    const QString sixtyFour = eighteen + QLatin1Char('.') + eighteen + QLatin1Char('.') + eighteen + QStringLiteral(".1234567");
    ASSERT_EQ(sixtyFour.size(), 64);
    EXPECT_TRUE(VersionNumber::parse(sixtyFour));
    EXPECT_FALSE(VersionNumber::parse(sixtyFour + QLatin1Char('8')));
    EXPECT_FALSE(VersionNumber::parse(QStringLiteral("9.").repeated(180000) + QStringLiteral("9")));
}

TEST(Appcast, AnOversizedVersionIsNotAReleaseAndTheNewestIsFoundAmongTheRest)
{
    // A release whose version has a thousand numbers would otherwise be the
    // newest, and cost a comparison of a thousand steps against every other.
    QByteArray releases = item("9." + QByteArray("9.").repeated(999) + "9");
    // Versions 1.0 to 1.499 join the oversized one, 501 items in all. Parsing drops the oversized
    // item and keeps the rest, hence 500 below.
    for (int i = 0; i < 500; ++i)
        releases += item("1." + QByteArray::number(i));
    const auto items = Appcast::parse(appcast(releases));
    ASSERT_TRUE(items);
    EXPECT_EQ(items->size(), 500);
    // By number 499 is the highest; by text "1.99" would have won.
    EXPECT_EQ(Appcast::newest(*items)->version, QStringLiteral("1.499"));
    EXPECT_FALSE(Appcast::newest({}));
}

TEST(Appcast, ReadsEnclosureAttributesAndElementsOfTheItem)
{
    const QByteArray feed = appcast(
        "<item><title>Two</title><link>https://example.org/page</link>"
        "<sparkle:version>2.0</sparkle:version><sparkle:shortVersionString>2.0 beau</sparkle:shortVersionString>"
        "<enclosure url=\"https://example.org/b.zip\" length=\"99\" sparkle:edSignature=\"c2ln\"/></item>"
        + item("1.5"));
    // The first item gives its version as an element, the second as an attribute of the enclosure,
    // and both forms must be read.
    const auto items = Appcast::parse(feed);
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 2);
    const AppcastItem& two = items->at(0);
    EXPECT_EQ(two.version, QStringLiteral("2.0"));
    EXPECT_EQ(two.displayVersion(), QStringLiteral("2.0 beau"));
    EXPECT_EQ(two.downloadUrl, QUrl(QStringLiteral("https://example.org/b.zip")));
    EXPECT_EQ(two.length, 99);
    // The signature stays in base64 as the feed wrote it; parsing does not decode it.
    EXPECT_EQ(two.edSignature, QByteArray("c2ln"));
    // This item has no release notes link, so its plain link serves instead. The second item has
    // one, and that is used.
    EXPECT_EQ(two.releaseNotes, QUrl(QStringLiteral("https://example.org/page")));
    EXPECT_EQ(items->at(1).releaseNotes, QUrl(QStringLiteral("https://example.org/notes/1.5")));
    EXPECT_EQ(Appcast::newest(*items)->version, QStringLiteral("2.0"));
}

TEST(Appcast, RefusesWhatIsNotAUsableFeed)
{
    // The item in each of these feeds is the only one, and a feed whose items are all unusable is
    // refused. That differs from the oversized version above, which was skipped because good
    // releases stood beside it.
    const struct {
        const char* what;
        QByteArray data;
    } cases[] = {
        {"not XML", "hello"},
        {"cut short", appcast(item("2.0")).left(150)},
        {"not RSS", "<feed><channel/></feed>"},
        {"RSS without channel", "<rss version=\"2.0\"></rss>"},
        {"no version", appcast("<item><enclosure url=\"https://e.org/a\" length=\"1\"/></item>")},
        {"no length", appcast("<item><enclosure url=\"https://e.org/a\" sparkle:version=\"2\"/></item>")},
        {"plain HTTP download", appcast(item("2.0", "http://example.org/a.zip"))},
        {"file download", appcast(item("2.0", "file:///etc/passwd"))},
        {"undeclared prefix", "<rss version=\"2.0\"><channel><item><enclosure sparkle:version=\"2\"/></item></channel></rss>"},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(Appcast::parse(c.data)) << c.what;
    // A channel with no items at all is not an error: it parses to an empty list, which a check
    // later reports as up to date.
    EXPECT_TRUE(Appcast::parse(appcast({}))) << "an empty channel is a feed without releases";
}

TEST(Updater, CannotCheckBeforeItStartsNorWhileACheckRuns)
{
    Sandbox sandbox;
    LocalHttpServer server;
    server.serve(QStringLiteral("/appcast.xml"), {200, appcast(item("2.0"))});
    Updater updater([&] { return Updater::Configuration{server.url(QStringLiteral("/appcast.xml")), QStringLiteral("1.0")}; });
    // The spies are in place before start(), because the change that start() makes is the first of
    // the three counted at the end.
    QSignalSpy changes(&updater, &Updater::canCheckForUpdatesChanged);
    QSignalSpy finished(&updater, &Updater::checkFinished);

    EXPECT_FALSE(updater.canCheckForUpdates());
    updater.checkForUpdates();
    // Runs the event loop for a moment, so that a request sent too early would reach the server
    // and be counted.
    QTest::qWait(50);
    EXPECT_EQ(server.requestCount(QStringLiteral("/appcast.xml")), 0) << "no check before the start";

    updater.start();
    EXPECT_TRUE(updater.canCheckForUpdates());
    updater.checkForUpdates();
    EXPECT_FALSE(updater.canCheckForUpdates());
    updater.checkForUpdates(); // a second click while the first runs
    // wait() sees only signals emitted after it is called. That is enough here, as the server
    // cannot answer until this wait runs the event loop.
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_TRUE(updater.canCheckForUpdates());
    EXPECT_EQ(server.requestCount(QStringLiteral("/appcast.xml")), 1);
    // Checking becomes possible at the start, impossible while the check runs and possible again
    // at its end. The two ignored calls add no change.
    ASSERT_EQ(changes.size(), 3);
    EXPECT_EQ(changes.at(0).at(0).toBool(), true);
    EXPECT_EQ(changes.at(1).at(0).toBool(), false);
    EXPECT_EQ(changes.at(2).at(0).toBool(), true);
}

TEST(Updater, ComparesTheNewestReleaseWithTheRunningVersion)
{
    using Kind = Updater::CheckOutcome::Kind;
    // In the first case the newest release stands in the middle, so neither taking the first or
    // last item nor comparing as text would find it. A null offered means that no release is
    // looked for in the outcome.
    const struct {
        const char* what;
        QByteArray feed;
        Kind kind;
        const char* offered;
    } cases[] = {
        {"newer (1.10 after 1.9)", appcast(item("1.2") + item("1.10") + item("1.8")), Kind::newer, "1.10"},
        {"same", appcast(item("1.9")), Kind::upToDate, nullptr},
        {"same, written longer", appcast(item("1.9.0")), Kind::upToDate, nullptr},
        {"older", appcast(item("1.8.7")), Kind::upToDate, nullptr},
        {"no release", appcast({}), Kind::upToDate, nullptr},
    };
    // A new world for each case, so no outcome or server answer carries over.
    for (const auto& c : cases) {
        UpdaterWorld world;
        world.server.serve(QStringLiteral("/appcast.xml"), {200, c.feed});
        const Updater::CheckOutcome outcome = world.check();
        EXPECT_EQ(outcome.kind, c.kind) << c.what;
        EXPECT_FALSE(outcome.failure) << c.what;
        EXPECT_EQ(outcome.currentVersion, QStringLiteral("1.9")) << c.what;
        if (c.offered) {
            ASSERT_TRUE(outcome.item) << c.what;
            EXPECT_EQ(outcome.item->version, QString::fromLatin1(c.offered));
            EXPECT_EQ(outcome.item->releaseNotes, QUrl(QStringLiteral("https://example.org/notes/1.10")));
        }
    }
}

TEST(Updater, ReadsTheFeedOffTheMainThreadWhileTheWindowGoesOn)
{
    UpdaterWorld world;
    world.server.serve(QStringLiteral("/appcast.xml"), {200, appcast(item("2.0"))});
    // Holds the reader until the test lets it go. The promise is declared after world and so is
    // destroyed before it: if an assertion returns early, the broken promise also ends the
    // reader's wait before the updater is torn down.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // Written by the reading thread and polled by the main one, hence atomic. A value other than
    // null means that the read has begun.
    std::atomic<QThread*> readOn = nullptr;
    // The future is captured by value, so the reader holds its own copy to wait on.
    world.updater.setFeedReader([&readOn, released](const QByteArray& data) {
        readOn = QThread::currentThread();
        released.wait(); // a long read
        return Updater::readFeed(data);
    });
    world.updater.checkForUpdates();
    ASSERT_TRUE(QTest::qWaitFor([&] { return readOn.load() != nullptr; }, 30000));
    EXPECT_NE(readOn.load(), QThread::currentThread());
    bool timerRan = false;
    // The reader is still held at this point, so the timer can fire only if the main thread's
    // event loop is free.
    QTimer::singleShot(10, [&] { timerRan = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return timerRan; }, 5000)) << "the main thread waited for the read";
    // The outcome must not be reported before the read is finished.
    EXPECT_FALSE(world.outcome);
    release.set_value();
    ASSERT_TRUE(QTest::qWaitFor([&] { return world.outcome.has_value(); }, 30000));
    EXPECT_EQ(world.outcome->kind, Updater::CheckOutcome::Kind::newer);
    EXPECT_TRUE(world.updater.canCheckForUpdates());
}

TEST(Updater, ACraftedMegabyteFeedGivesItsRealNewestRelease)
{
    // One release with a 180 000-number version, then small ones up to the
    // 1 MiB limit.
    QByteArray releases = "<item><enclosure url=\"https://example.org/a.deb\" length=\"1\" sparkle:version=\"9."
        + QByteArray("9.").repeated(180000) + "9\"/></item>\n";
    int count = 0;
    // Stops 4096 bytes short of the limit, which leaves room for the last item's overshoot and for
    // the envelope that appcast() adds. The feed is thus large but still accepted.
    while (releases.size() < Updater::kMaxFeedBytes - 4096)
        releases += item("1." + QByteArray::number(count++));
    UpdaterWorld world;
    world.server.serve(QStringLiteral("/appcast.xml"), {200, appcast(releases)});
    const Updater::CheckOutcome outcome = world.check();
    // The message is evaluated only when the assertion fails, so the failure is dereferenced only
    // when there is one.
    ASSERT_FALSE(outcome.failure) << int(*outcome.failure);
    ASSERT_TRUE(outcome.item);
    // count was raised after its last use, so the highest version carries count - 1.
    EXPECT_EQ(outcome.item->version, QStringLiteral("1.%1").arg(count - 1));
}

TEST(Updater, ReportsEachWayAFeedFails)
{
    // The padding is an XML comment, so the feed stays well formed and only its size can be the
    // reason for refusing it.
    const QByteArray twoMegabytes = appcast(item("2.0") + "<!--" + QByteArray(2 * 1024 * 1024, 'x') + "-->");
    const struct {
        const char* what;
        LocalHttpServer::Answer answer;
        const char* path;
        UpdateFailure failure;
    } cases[] = {
        {"malformed", {200, "<rss version=\"2.0\"><channel><item>"}, "/appcast.xml", UpdateFailure::malformed},
        {"never answers", {.silent = true}, "/appcast.xml", UpdateFailure::timedOut},
        {"2 MB, announced", {200, twoMegabytes}, "/appcast.xml", UpdateFailure::tooLarge},
        {"2 MB, unannounced", {200, twoMegabytes, {}, false}, "/appcast.xml", UpdateFailure::tooLarge},
        {"redirected to a file", {302, {}, {{"Location", "file:///etc/passwd"}}}, "/appcast.xml",
         UpdateFailure::redirectedElsewhere},
        {"redirected from HTTP to HTTPS", {301, {}, {{"Location", "https://127.0.0.1:9/appcast.xml"}}}, "/appcast.xml",
         UpdateFailure::redirectedElsewhere},
        {"server error", {500, "oops"}, "/appcast.xml", UpdateFailure::unreachable},
        {"missing", {}, "/elsewhere.xml", UpdateFailure::unreachable},
    };
    for (const auto& c : cases) {
        UpdaterWorld world;
        // Well below the 30 seconds that check() waits, so the silent server ends in a reported
        // timeout and not in a failed wait.
        world.configuration.feedTimeout = 1500ms;
        world.server.serve(QString::fromLatin1(c.path), c.answer);
        const Updater::CheckOutcome outcome = world.check();
        EXPECT_EQ(outcome.kind, Updater::CheckOutcome::Kind::failed) << c.what;
        EXPECT_EQ(outcome.failure, c.failure) << c.what;
        // A failure must not leave the updater stuck in its checking state.
        EXPECT_TRUE(world.updater.canCheckForUpdates()) << c.what;
    }
}

TEST(Updater, RefusesFeedAddressesOtherThanHttpsOrLocalHttp)
{
    for (const char* address : {"http://example.org/appcast.xml", "file:///tmp/appcast.xml", "ftp://127.0.0.1/a", "not a url"}) {
        UpdaterWorld world;
        world.configuration.feedUrl = QUrl(QString::fromLatin1(address));
        EXPECT_EQ(world.check().failure, UpdateFailure::badAddress) << address;
    }
}

TEST(Updater, DownloadIsCheckedAgainstLengthAndSignatureBeforeItIsOffered)
{
    // A key pair made for the test; the program's own key lives in its bundle information.
    EVP_PKEY* key = nullptr;
    EVP_PKEY_CTX* keyContext = EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr);
    ASSERT_EQ(EVP_PKEY_keygen_init(keyContext), 1);
    ASSERT_EQ(EVP_PKEY_keygen(keyContext, &key), 1);
    EVP_PKEY_CTX_free(keyContext);
    // A raw Ed25519 public key is 32 bytes. In base64, the form the configuration takes, that is
    // 44 characters.
    unsigned char publicKey[32];
    size_t publicLength = sizeof publicKey;
    EVP_PKEY_get_raw_public_key(key, publicKey, &publicLength);
    // Captures the key's pointer and does not own the key, so it may be called only until the key
    // is freed at the end of the test.
    const auto sign = [key](const QByteArray& data) {
        unsigned char signature[64];
        size_t length = sizeof signature;
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key);
        EVP_DigestSign(context, signature, &length, reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size()));
        EVP_MD_CTX_free(context);
        return QByteArray(reinterpret_cast<const char*>(signature), qsizetype(length)).toBase64();
    };

    const QByteArray payload = QByteArray("Corvelle 2.0 package ") + QByteArray(5000, 'p');
    UpdaterWorld world;
    world.configuration.publicKey = QByteArray(reinterpret_cast<const char*>(publicKey), 32).toBase64();
    world.server.serve(QStringLiteral("/Corvelle-2.0.deb"), {200, payload});
    // Five bytes longer than the release announces, 5026 against 5021, and sent without
    // Content-Length, so the surplus shows only in the body itself.
    world.server.serve(QStringLiteral("/longer.deb"), {200, payload + "extra", {}, false});

    AppcastItem release;
    release.version = QStringLiteral("2.0");
    release.downloadUrl = world.server.url(QStringLiteral("/Corvelle-2.0.deb"));
    release.length = payload.size();

    // The two cases of wrong length are unsigned as well, yet they must report the length. This
    // fixes the order: length first, then signature.
    const struct {
        const char* what;
        QString path;
        qint64 length;
        QByteArray signature;
        std::optional<UpdateFailure> failure;
    } cases[] = {
        {"unsigned while the program has a key", QStringLiteral("/Corvelle-2.0.deb"), payload.size(), {}, UpdateFailure::badSignature},
        {"signed, right length", QStringLiteral("/Corvelle-2.0.deb"), payload.size(), sign(payload), std::nullopt},
        {"shorter than announced", QStringLiteral("/Corvelle-2.0.deb"), payload.size() + 1, {}, UpdateFailure::lengthMismatch},
        {"longer than announced", QStringLiteral("/longer.deb"), payload.size(), {}, UpdateFailure::lengthMismatch},
        {"signature of other bytes", QStringLiteral("/Corvelle-2.0.deb"), payload.size(), sign("other"), UpdateFailure::badSignature},
        {"signature not base64", QStringLiteral("/Corvelle-2.0.deb"), payload.size(), "%%%", UpdateFailure::badSignature},
    };
    for (const auto& c : cases) {
        release.downloadUrl = world.server.url(c.path);
        release.length = c.length;
        release.edSignature = c.signature;
        const Updater::DownloadOutcome outcome = world.fetch(release);
        EXPECT_EQ(outcome.failure, c.failure) << c.what;
        // A refused download must not hand out a path, so there is no file to look at.
        if (c.failure) {
            EXPECT_TRUE(outcome.filePath.isEmpty()) << c.what;
            continue;
        }
        QFile file(outcome.filePath);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.what;
        EXPECT_EQ(file.readAll(), payload) << c.what;
        // The file keeps the name from the end of the download address.
        EXPECT_TRUE(outcome.filePath.endsWith(QStringLiteral("/Corvelle-2.0.deb"))) << c.what;
        QFile::remove(outcome.filePath);
    }

    // Signed by another key (the test fixture's): refused.
    release.downloadUrl = world.server.url(QStringLiteral("/Corvelle-2.0.deb"));
    release.length = payload.size();
    release.edSignature = signWithTestKey(payload);
    // An empty signature would be refused too, and the next check would then pass without having
    // tried another key.
    ASSERT_FALSE(release.edSignature.isEmpty());
    EXPECT_EQ(world.fetch(release).failure, UpdateFailure::badSignature) << "signed by another key";

    // Without a key nothing is downloaded, signed or not.
    world.configuration.publicKey.clear();
    // Earlier cases have already fetched this path, so the count is compared with its present
    // value and not with zero.
    const int requests = world.server.requestCount(QStringLiteral("/Corvelle-2.0.deb"));
    for (const QByteArray& signature : {sign(payload), QByteArray()}) {
        release.edSignature = signature;
        const Updater::DownloadOutcome outcome = world.fetch(release);
        EXPECT_EQ(outcome.failure, UpdateFailure::badSignature);
        EXPECT_TRUE(outcome.filePath.isEmpty());
    }
    EXPECT_EQ(world.server.requestCount(QStringLiteral("/Corvelle-2.0.deb")), requests) << "nothing fetched without a key";
    EVP_PKEY_free(key);
}

TEST(Updater, TheProgramCarriesTheProjectKeyAndTheSigningScriptSignsForIt)
{
    // The key in the tree is the one the program checks with.
    const QByteArray projectKey = Sandbox::readFile(QStringLiteral(CORVELLE_SOURCE_DIR "/resources/update-key.pub")).trimmed();
    // 32 bytes in base64, including one padding sign.
    EXPECT_EQ(projectKey.size(), 44);
    EXPECT_EQ(StandardUpdaterController::configurationFromSettings().publicKey, projectKey);

    // The release script signs with a private key kept out of the tree (here
    // the test key, in a private copy, as the script insists).
    Sandbox sandbox;
    const QString key = sandbox.root() + QStringLiteral("/key.pem");
    ASSERT_TRUE(QFile::copy(fixture(QStringLiteral("test-update-key.pem")), key));
    // The copy is narrowed to its owner because the script refuses a key that others can read, as
    // the end of this test checks.
    QFile::setPermissions(key, QFile::ReadOwner | QFile::WriteOwner);
    const QString release = sandbox.root() + QStringLiteral("/Corvelle-2.0.deb");
    const QByteArray payload = QByteArray("release ") + QByteArray(3000, 'r');
    Sandbox::writeFile(release, payload);
    // Gives the exit code and the standard output of one run of the script.
    const auto run = [](const QStringList& arguments) {
        QProcess script;
        script.start(QStringLiteral(CORVELLE_SOURCE_DIR "/scripts/sign-update.sh"), arguments);
        script.waitForFinished(30000);
        return std::pair(script.exitCode(), script.readAllStandardOutput());
    };
    const auto [status, attributes] = run({QStringLiteral("--key"), key, release});
    ASSERT_EQ(status, 0);
    // The whole output must be one line with the two attributes as an enclosure carries them; for
    // this payload of 8 + 3000 bytes it begins with length="3008".
    const QRegularExpression pattern(QStringLiteral("^length=\"(\\d+)\" sparkle:edSignature=\"([A-Za-z0-9+/=]+)\"\n$"));
    const QRegularExpressionMatch match = pattern.match(QString::fromLatin1(attributes));
    ASSERT_TRUE(match.hasMatch()) << attributes.toStdString();
    EXPECT_EQ(match.captured(1).toLongLong(), payload.size());
    const QByteArray signature = match.captured(2).toLatin1();
    // The signature must hold for these bytes and this key, and fail as soon as either the bytes
    // or the key differ.
    EXPECT_TRUE(UpdateSignature::verify(payload, signature, testPublicKey()));
    EXPECT_FALSE(UpdateSignature::verify(payload + "x", signature, testPublicKey()));
    EXPECT_FALSE(UpdateSignature::verify(payload, signature, projectKey));
    // With --public the script prints the public half of the given private key.
    EXPECT_EQ(run({QStringLiteral("--key"), key, QStringLiteral("--public")}).second.trimmed(), testPublicKey());

    // A key others can read is refused.
    QFile::setPermissions(key, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    EXPECT_NE(run({QStringLiteral("--key"), key, release}).first, 0);
}

TEST(UpdateAlerts, OffersTheFeedFromTheSettingsAndDownloadsAndOpensOnlyOnClicks)
{
    Sandbox sandbox;
    LocalHttpServer server;
    const QByteArray payload(4321, 'z');
    server.serve(QStringLiteral("/Corvelle-9.0.deb"), {200, payload});
    server.serve(QStringLiteral("/appcast.xml"),
                 {200, appcast("<item><title>Neun</title><enclosure url=\"" + server.url(QStringLiteral("/Corvelle-9.0.deb")).toEncoded()
                               + "\" length=\"4321\" sparkle:version=\"9.0\" sparkle:edSignature=\""
                               + signWithTestKey(payload) + "\"/></item>")});
    // Set before the controller exists, because configurationFromSettings() is to take the feed
    // address from here.
    platform::UserDefaults::standard().setValue(QLatin1String(StandardUpdaterController::kFeedURLKey),
                                                server.url(QStringLiteral("/appcast.xml")).toString());
    LocaleStore locale;
    locale.setLanguageCode(QStringLiteral("de"));
    // The program's configuration with the test key in place of the project's.
    StandardUpdaterController controller([] {
        Updater::Configuration configuration = StandardUpdaterController::configurationFromSettings();
        configuration.publicKey = testPublicKey();
        return configuration;
    });
    controller.presentIn(locale);
    QList<QUrl> opened;
    // Stands in for opening the file, so the test can record the address. Returning true reports
    // success.
    controller.alerts()->setOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    // Finds a button by the text the user sees, so the language set above decides the names. The
    // assertions inside leave only this lambda; the test itself goes on to its next check.
    const auto clickButton = [&](const QString& text) {
        QMessageBox* alert = controller.alerts()->currentAlert();
        ASSERT_TRUE(alert);
        for (QAbstractButton* button : alert->buttons())
            if (button->text() == text) {
                // The loop is left right after the click, since a click can close the alert that
                // the buttons belong to.
                button->click();
                return;
            }
        FAIL() << "no button " << text.toStdString();
    };

    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.updater().canCheckForUpdates(); }, 5000)) << "started at once";
    controller.updater().checkForUpdates();
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.alerts()->currentAlert() != nullptr; }, 30000));
    EXPECT_TRUE(controller.alerts()->currentAlert()->informativeText().contains(QStringLiteral("Corvelle 9.0 ist verfügbar")))
        << controller.alerts()->currentAlert()->informativeText().toStdString();
    // Leaves time for a download that started by itself to show up in the count.
    QTest::qWait(100);
    EXPECT_EQ(server.requestCount(QStringLiteral("/Corvelle-9.0.deb")), 0) << "nothing downloaded before the click";

    // Remembers the first alert so that the next one can be told apart from it. The pointer turns
    // null if the box is deleted.
    QPointer<QMessageBox> offer = controller.alerts()->currentAlert();
    clickButton(QStringLiteral("Laden"));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return controller.alerts()->currentAlert() && controller.alerts()->currentAlert() != offer.data();
    }, 30000));
    EXPECT_EQ(server.requestCount(QStringLiteral("/Corvelle-9.0.deb")), 1);
    EXPECT_TRUE(opened.isEmpty()) << "nothing opened before the click";
    clickButton(QStringLiteral("Öffnen"));
    ASSERT_EQ(opened.size(), 1);
    // What gets opened is the downloaded file on disk, not the address it came from.
    ASSERT_TRUE(opened.first().isLocalFile());
    QFile file(opened.first().toLocalFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), payload);
    QFile::remove(file.fileName());
}

TEST(UpdateAlerts, WithoutAKeyTheReleasePageIsOfferedAndNothingDownloaded)
{
    Sandbox sandbox;
    LocalHttpServer server;
    // The download address is one the server would count, so the zero at the end shows that nobody
    // asked for it.
    server.serve(QStringLiteral("/appcast.xml"), {200, appcast(item("9.0", server.url(QStringLiteral("/Corvelle-9.0.deb")).toEncoded()))});
    LocaleStore locale;
    locale.setLanguageCode(QStringLiteral("en"));
    StandardUpdaterController controller([&server] {
        Updater::Configuration configuration = StandardUpdaterController::configurationFromSettings();
        configuration.feedUrl = server.url(QStringLiteral("/appcast.xml"));
        configuration.publicKey.clear(); // a build without a key
        return configuration;
    });
    controller.presentIn(locale);
    QList<QUrl> opened;
    controller.alerts()->setOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.updater().canCheckForUpdates(); }, 5000));
    controller.updater().checkForUpdates();
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.alerts()->currentAlert() != nullptr; }, 30000));
    QMessageBox* alert = controller.alerts()->currentAlert();
    QStringList buttons;
    for (QAbstractButton* button : alert->buttons())
        buttons << button->text();
    EXPECT_FALSE(buttons.contains(QStringLiteral("Download"))) << buttons.join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(buttons.contains(QStringLiteral("Release Page"))) << buttons.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(alert->informativeText().contains(QStringLiteral("release page")));
    // The list of buttons was copied when the loop began, so it does not change under the loop
    // when a click closes the alert.
    for (QAbstractButton* button : alert->buttons())
        if (button->text() == QStringLiteral("Release Page"))
            button->click();
    // Exactly one address was opened: the notes page that item() derived from version 9.0.
    EXPECT_EQ(opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/notes/9.0"))});
    QTest::qWait(100);
    EXPECT_EQ(server.requestCount(QStringLiteral("/Corvelle-9.0.deb")), 0);
}

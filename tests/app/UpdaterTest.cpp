#include "LocalHttpServer.h"
#include "app/updates/Appcast.h"
#include "app/updates/StandardUpdaterController.h"
#include "app/updates/UpdateAlerts.h"
#include "app/updates/Updater.h"
#include "app/updates/VersionNumber.h"
#include "i18n/LocaleStore.h"
#include "platform/UserDefaults.h"
#include "support/Sandbox.h"

#include <QAbstractButton>
#include <QFile>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <openssl/evp.h>

using namespace std::chrono_literals;

namespace {

QByteArray appcast(const QByteArray& items)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<rss version=\"2.0\" xmlns:sparkle=\"http://www.andymatuschak.org/xml-namespaces/sparkle\">\n"
           "<channel><title>Corvelle</title>\n"
        + items + "</channel></rss>\n";
}

QByteArray item(const QByteArray& version, const QByteArray& url = "https://example.org/Corvelle.zip",
                const QByteArray& extra = {})
{
    return "<item><title>Corvelle " + version + "</title>"
           "<sparkle:releaseNotesLink>https://example.org/notes/" + version + "</sparkle:releaseNotesLink>"
           "<enclosure url=\"" + url + "\" length=\"1234\" type=\"application/octet-stream\" sparkle:version=\""
        + version + "\"" + extra + "/></item>\n";
}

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
        QObject::connect(&updater, &Updater::checkFinished, [this](const Updater::CheckOutcome& o) { outcome = o; });
        QObject::connect(&updater, &Updater::downloadFinished, [this](const Updater::DownloadOutcome& o) { download = o; });
        updater.start();
    }

    Updater::CheckOutcome check()
    {
        outcome.reset();
        updater.checkForUpdates();
        EXPECT_TRUE(QTest::qWaitFor([this] { return outcome.has_value(); }, 30000));
        return outcome.value_or(Updater::CheckOutcome{});
    }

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
    EXPECT_EQ(VersionNumber::compare(QStringLiteral("1.10"), QStringLiteral("1.9")), 1);
    EXPECT_EQ(VersionNumber::compare(QStringLiteral("1.9"), QStringLiteral("1.10")), -1);
    EXPECT_EQ(VersionNumber::compare(QStringLiteral("2"), QStringLiteral("2.0.0")), 0);
    EXPECT_EQ(VersionNumber::compare(QStringLiteral("3.0.1"), QStringLiteral("3.0")), 1);
    for (const char* notAVersion : {"", "1.2b", "1..2", "v1", "1.-2"})
        EXPECT_FALSE(VersionNumber::compare(QString::fromLatin1(notAVersion), QStringLiteral("1"))) << notAVersion;
}

TEST(Appcast, ReadsEnclosureAttributesAndElementsOfTheItem)
{
    const QByteArray feed = appcast(
        "<item><title>Two</title><link>https://example.org/page</link>"
        "<sparkle:version>2.0</sparkle:version><sparkle:shortVersionString>2.0 beau</sparkle:shortVersionString>"
        "<enclosure url=\"https://example.org/b.zip\" length=\"99\" sparkle:edSignature=\"c2ln\"/></item>"
        + item("1.5"));
    const auto items = Appcast::parse(feed);
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 2);
    const AppcastItem& two = items->at(0);
    EXPECT_EQ(two.version, QStringLiteral("2.0"));
    EXPECT_EQ(two.displayVersion(), QStringLiteral("2.0 beau"));
    EXPECT_EQ(two.downloadUrl, QUrl(QStringLiteral("https://example.org/b.zip")));
    EXPECT_EQ(two.length, 99);
    EXPECT_EQ(two.edSignature, QByteArray("c2ln"));
    EXPECT_EQ(two.releaseNotes, QUrl(QStringLiteral("https://example.org/page")));
    EXPECT_EQ(items->at(1).releaseNotes, QUrl(QStringLiteral("https://example.org/notes/1.5")));
    EXPECT_EQ(Appcast::newest(*items)->version, QStringLiteral("2.0"));
}

TEST(Appcast, RefusesWhatIsNotAUsableFeed)
{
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
    EXPECT_TRUE(Appcast::parse(appcast({}))) << "an empty channel is a feed without releases";
}

TEST(Updater, CannotCheckBeforeItStartsNorWhileACheckRuns)
{
    Sandbox sandbox;
    LocalHttpServer server;
    server.serve(QStringLiteral("/appcast.xml"), {200, appcast(item("2.0"))});
    Updater updater([&] { return Updater::Configuration{server.url(QStringLiteral("/appcast.xml")), QStringLiteral("1.0")}; });
    QSignalSpy changes(&updater, &Updater::canCheckForUpdatesChanged);
    QSignalSpy finished(&updater, &Updater::checkFinished);

    EXPECT_FALSE(updater.canCheckForUpdates());
    updater.checkForUpdates();
    QTest::qWait(50);
    EXPECT_EQ(server.requestCount(QStringLiteral("/appcast.xml")), 0) << "no check before the start";

    updater.start();
    EXPECT_TRUE(updater.canCheckForUpdates());
    updater.checkForUpdates();
    EXPECT_FALSE(updater.canCheckForUpdates());
    updater.checkForUpdates(); // a second click while the first runs
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_TRUE(updater.canCheckForUpdates());
    EXPECT_EQ(server.requestCount(QStringLiteral("/appcast.xml")), 1);
    ASSERT_EQ(changes.size(), 3);
    EXPECT_EQ(changes.at(0).at(0).toBool(), true);
    EXPECT_EQ(changes.at(1).at(0).toBool(), false);
    EXPECT_EQ(changes.at(2).at(0).toBool(), true);
}

TEST(Updater, ComparesTheNewestReleaseWithTheRunningVersion)
{
    using Kind = Updater::CheckOutcome::Kind;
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

TEST(Updater, ReportsEachWayAFeedFails)
{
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
        world.configuration.feedTimeout = 1500ms;
        world.server.serve(QString::fromLatin1(c.path), c.answer);
        const Updater::CheckOutcome outcome = world.check();
        EXPECT_EQ(outcome.kind, Updater::CheckOutcome::Kind::failed) << c.what;
        EXPECT_EQ(outcome.failure, c.failure) << c.what;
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
    unsigned char publicKey[32];
    size_t publicLength = sizeof publicKey;
    EVP_PKEY_get_raw_public_key(key, publicKey, &publicLength);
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
    world.server.serve(QStringLiteral("/longer.deb"), {200, payload + "extra", {}, false});

    AppcastItem release;
    release.version = QStringLiteral("2.0");
    release.downloadUrl = world.server.url(QStringLiteral("/Corvelle-2.0.deb"));
    release.length = payload.size();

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
        if (c.failure) {
            EXPECT_TRUE(outcome.filePath.isEmpty()) << c.what;
            continue;
        }
        QFile file(outcome.filePath);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.what;
        EXPECT_EQ(file.readAll(), payload) << c.what;
        EXPECT_TRUE(outcome.filePath.endsWith(QStringLiteral("/Corvelle-2.0.deb"))) << c.what;
        QFile::remove(outcome.filePath);
    }

    world.configuration.publicKey.clear();
    release.downloadUrl = world.server.url(QStringLiteral("/Corvelle-2.0.deb"));
    release.length = payload.size();
    release.edSignature = sign(payload);
    EXPECT_EQ(world.fetch(release).failure, UpdateFailure::badSignature) << "a signed item without a key to check it";
    release.edSignature.clear();
    const Updater::DownloadOutcome unsigned_ = world.fetch(release);
    EXPECT_FALSE(unsigned_.failure) << "without a key, an unsigned item of the right length";
    QFile::remove(unsigned_.filePath);
    EVP_PKEY_free(key);
}

TEST(UpdateAlerts, OffersTheFeedFromTheSettingsAndDownloadsAndOpensOnlyOnClicks)
{
    Sandbox sandbox;
    LocalHttpServer server;
    const QByteArray payload(4321, 'z');
    server.serve(QStringLiteral("/Corvelle-9.0.deb"), {200, payload});
    server.serve(QStringLiteral("/appcast.xml"),
                 {200, appcast("<item><title>Neun</title><enclosure url=\"" + server.url(QStringLiteral("/Corvelle-9.0.deb")).toEncoded()
                               + "\" length=\"4321\" sparkle:version=\"9.0\"/></item>")});
    platform::UserDefaults::standard().setValue(QLatin1String(StandardUpdaterController::kFeedURLKey),
                                                server.url(QStringLiteral("/appcast.xml")).toString());
    LocaleStore locale;
    locale.setLanguageCode(QStringLiteral("de"));
    StandardUpdaterController controller;
    controller.presentIn(locale);
    QList<QUrl> opened;
    controller.alerts()->setOpener([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    const auto clickButton = [&](const QString& text) {
        QMessageBox* alert = controller.alerts()->currentAlert();
        ASSERT_TRUE(alert);
        for (QAbstractButton* button : alert->buttons())
            if (button->text() == text) {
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
    QTest::qWait(100);
    EXPECT_EQ(server.requestCount(QStringLiteral("/Corvelle-9.0.deb")), 0) << "nothing downloaded before the click";

    QPointer<QMessageBox> offer = controller.alerts()->currentAlert();
    clickButton(QStringLiteral("Laden"));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return controller.alerts()->currentAlert() && controller.alerts()->currentAlert() != offer.data();
    }, 30000));
    EXPECT_EQ(server.requestCount(QStringLiteral("/Corvelle-9.0.deb")), 1);
    EXPECT_TRUE(opened.isEmpty()) << "nothing opened before the click";
    clickButton(QStringLiteral("Öffnen"));
    ASSERT_EQ(opened.size(), 1);
    ASSERT_TRUE(opened.first().isLocalFile());
    QFile file(opened.first().toLocalFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), payload);
    QFile::remove(file.fileName());
}

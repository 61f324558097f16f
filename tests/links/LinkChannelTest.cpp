#include "platform/LinkChannel.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHostInfo>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTest>
#include <gtest/gtest.h>

#include <QThread>

#include <functional>
#include <future>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

using platform::LinkChannel;

namespace {

// Runs `work` on another thread while this one keeps its event loop turning,
// as a second program would talk to the first.
template <typename Work>
auto fromAnotherProcess(Work work)
{
    auto future = std::async(std::launch::async, work);
    while (future.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return future.get();
}

struct Received {
    QStringList links;
    int reopens = 0;
};

void listen(LinkChannel& channel, Received& received)
{
    channel.setGetURLHandler([&](const platform::GetURLEvent& event) { received.links.append(event.directObject.value_or(QString())); });
    channel.setReopenHandler([&] { ++received.reopens; });
}

// A first instance listening on a socket of its own, with its handlers set.
class LinkChannelListening : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(first.start({}), LinkChannel::Start::primary);
        listen(first, received);
    }

    Sandbox sandbox;
    const QString path = sandbox.root() + QStringLiteral("/links.sock");
    LinkChannel first{path};
    Received received;
};

} // namespace

TEST(LinkChannel, FramingRejectsWhatItDidNotWrite)
{
    const QStringList arguments{"https://example.org/é", "", "http://127.0.0.1:8000/a b"};
    QStringList decoded;
    qint64 takeBy = 0;
    ASSERT_EQ(LinkChannel::decode(LinkChannel::encode(arguments, 123456789012), &decoded, &takeBy), LinkChannel::Decode::complete);
    EXPECT_EQ(decoded, arguments);
    EXPECT_EQ(takeBy, 123456789012);

    const QByteArray good = LinkChannel::encode({"x"}, 1);
    struct Case {
        const char* what;
        QByteArray data;
        LinkChannel::Decode expected;
    };
    const Case cases[] = {
        {"empty so far", QByteArray(), LinkChannel::Decode::incomplete},
        {"cut in the middle", good.left(good.size() - 1), LinkChannel::Decode::incomplete},
        {"another protocol", QByteArray("GET / HTTP/1.1\r\n\r\n"), LinkChannel::Decode::invalid},
        {"bytes after the message", good + "z", LinkChannel::Decode::invalid},
        {"a huge count", QByteArray("CVL2\0\0\0\0\0\0\0\1\xff\xff\xff\xff", 16), LinkChannel::Decode::invalid},
        {"a huge length", QByteArray("CVL2\0\0\0\0\0\0\0\1\x00\x00\x00\x01\x7f\xff\xff\xff", 20), LinkChannel::Decode::invalid},
        {"the former framing", QByteArray("CVLK\x00\x00\x00\x00", 8), LinkChannel::Decode::invalid},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LinkChannel::decode(c.data, nullptr), c.expected) << c.what;
}

TEST(LinkChannel, ASecondStartHandsItsLinksToTheFirst)
{
    Sandbox sandbox;
    const QString path = sandbox.root() + QStringLiteral("/links.sock");
    LinkChannel first(path);
    ASSERT_EQ(first.start({"https://first.example/"}), LinkChannel::Start::primary);
    ASSERT_TRUE(first.isListening());
    const QFileInfo socket(path);
    EXPECT_FALSE(socket.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther))
        << "only the user may talk to the instance";

    // Events wait until the program registers its handlers, then come on a later pass.
    Received received;
    QTest::qWait(20);
    listen(first, received);
    EXPECT_TRUE(received.links.isEmpty());
    QTest::qWaitFor([&] { return !received.links.isEmpty(); }, 1000);
    EXPECT_EQ(received.links, QStringList{"https://first.example/"});

    const auto second = fromAnotherProcess([&] {
        LinkChannel channel(path);
        return channel.start({"https://a.example/", "https://b.example/"}, 3000);
    });
    EXPECT_EQ(second, LinkChannel::Start::handedOff) << "a live instance's socket is never taken over";
    const auto reopen = fromAnotherProcess([&] {
        LinkChannel channel(path);
        return channel.start({}, 3000);
    });
    EXPECT_EQ(reopen, LinkChannel::Start::handedOff);
    QTest::qWaitFor([&] { return received.reopens == 1; }, 1000);
    EXPECT_EQ(received.links, (QStringList{"https://first.example/", "https://a.example/", "https://b.example/"}));
    EXPECT_EQ(received.reopens, 1) << "a start without links asks for a window";
}

// What the desktop entry runs: the light launcher hands its links to the
// running instance of this home and ends with success.
TEST(LinkChannel, TheLauncherHandsLinksToTheRunningInstance)
{
    Sandbox sandbox;
    const QString runtime = sandbox.root() + QStringLiteral("/run");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    sandbox.setEnv("XDG_RUNTIME_DIR", runtime);
    LinkChannel running;
    ASSERT_EQ(running.start({}), LinkChannel::Start::primary);
    Received received;
    listen(running, received);

    QProcess launcher;
    launcher.start(QStringLiteral(CORVELLE_BINARY_DIR) + QStringLiteral("/corvelle-link"),
                   {QStringLiteral("https://example.org/a"), QStringLiteral("https://example.org/b")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return launcher.state() == QProcess::NotRunning; }, 10000));
    EXPECT_EQ(launcher.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(launcher.exitCode(), 0);
    QTest::qWaitFor([&] { return received.links.size() == 2; }, 1000);
    EXPECT_EQ(received.links, (QStringList{"https://example.org/a", "https://example.org/b"}));
}

TEST_F(LinkChannelListening, GarbageOnTheSocketIsDroppedAndTheChannelGoesOn)
{
    const bool garbageAcknowledged = fromAnotherProcess([&] {
        QLocalSocket socket;
        socket.connectToServer(path);
        if (!socket.waitForConnected(1000))
            return true;
        socket.write("GET / HTTP/1.1\r\n\r\n");
        socket.waitForBytesWritten(1000);
        return socket.waitForReadyRead(500);
    });
    EXPECT_FALSE(garbageAcknowledged);
    const bool sent = fromAnotherProcess([&] { return LinkChannel::send(path, {"https://ok.example/"}, 3000); });
    EXPECT_TRUE(sent);
    QTest::qWaitFor([&] { return !received.links.isEmpty(); }, 1000);
    EXPECT_EQ(received.links, QStringList{"https://ok.example/"});
}

// The channel answers from a thread of its own: a sender is not left waiting
// (and then falling back to a second start) while the program is busy, and
// the link is handled once the main thread is free again.
TEST_F(LinkChannelListening, ABusyProgramStillTakesEachLinkOnce)
{
    bool taken = false;
    std::thread sender([&] { taken = LinkChannel::send(path, {"https://busy.example/"}, 1000); });
    QThread::msleep(2000); // the main thread is busy for longer than the sender waits
    sender.join();
    EXPECT_TRUE(taken);
    QTest::qWaitFor([&] { return !received.links.isEmpty(); }, 2000);
    QTest::qWait(100);
    EXPECT_EQ(received.links, QStringList{"https://busy.example/"});
}

// A message that comes to be read after its sender stopped waiting is
// refused: the sender reports the link as not taken and may try again, so
// taking it as well would deliver it twice.
TEST_F(LinkChannelListening, ALinkReadAfterItsSenderGaveUpIsRefused)
{
    struct Case {
        const char* what;
        qint64 takeBy;
        bool taken;
    };
    const Case cases[] = {
        {"too late", LinkChannel::now() - 1, false},
        {"in time", LinkChannel::now() + 60000, true},
    };
    for (const Case& c : cases) {
        const bool acknowledged = fromAnotherProcess([&] {
            QLocalSocket socket;
            socket.connectToServer(path);
            if (!socket.waitForConnected(1000))
                return false;
            socket.write(LinkChannel::encode({QString::fromLatin1(c.what)}, c.takeBy));
            socket.waitForBytesWritten(1000);
            return socket.waitForReadyRead(3000) && socket.read(1) == QByteArray(1, '\x01');
        });
        EXPECT_EQ(acknowledged, c.taken) << c.what;
    }
    QTest::qWait(200);
    EXPECT_EQ(received.links, QStringList{"in time"});
}

// Peers are served side by side: one that stays silent or stops halfway
// through its message holds no one else up, and a channel closing with such
// peers still connected ends at once and leaves nothing behind in its folder.
TEST(LinkChannel, APeerThatNeverFinishesHoldsNoOneUp)
{
    Sandbox sandbox;
    const QString folder = sandbox.root() + QStringLiteral("/run");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/links.sock");
    auto channel = std::make_unique<LinkChannel>(path);
    ASSERT_EQ(channel->start({}), LinkChannel::Start::primary);
    Received received;
    listen(*channel, received);

    QLocalSocket silent;
    QLocalSocket halfway;
    silent.connectToServer(path);
    halfway.connectToServer(path);
    ASSERT_TRUE(silent.waitForConnected(1000));
    ASSERT_TRUE(halfway.waitForConnected(1000));
    const QByteArray message = LinkChannel::encode({QStringLiteral("https://slow.example/")}, LinkChannel::now() + 60000);
    halfway.write(message.left(message.size() / 2));
    ASSERT_TRUE(halfway.waitForBytesWritten(1000));

    const bool quickTaken = fromAnotherProcess([&] { return LinkChannel::send(path, {"https://quick.example/"}, 1000); });
    EXPECT_TRUE(quickTaken);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !received.links.isEmpty(); }, 1000));
    EXPECT_EQ(received.links, QStringList{"https://quick.example/"});

    QElapsedTimer closing;
    closing.start();
    channel.reset();
    EXPECT_LT(closing.elapsed(), 1000) << "closing does not wait for its peers";
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), QStringList())
        << "the socket file, its lock and the folder it was made in are gone";
}

TEST(LinkChannel, TakesOverFromADeadInstance)
{
    Sandbox sandbox;
    const QString path = sandbox.root() + QStringLiteral("/links.sock");
    // What a crashed instance leaves: its lock naming a finished process, and its socket file.
    QProcess gone;
    gone.start(QStringLiteral("sleep"), {QStringLiteral("0.05")});
    ASSERT_TRUE(gone.waitForStarted());
    const qint64 deadPid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished()); // reaped: the pid names no process now
    Sandbox::writeFile(path + QStringLiteral(".lock"),
                       QByteArray::number(deadPid) + "\nCorvelle\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    Sandbox::writeFile(path, "stale");

    LinkChannel channel(path);
    EXPECT_EQ(channel.start({}, 2000), LinkChannel::Start::primary);
    EXPECT_TRUE(channel.isListening());
}

TEST(LinkChannel, AnInstanceThatDoesNotAnswerIsReportedNotReplaced)
{
    Sandbox sandbox;
    const QString path = sandbox.root() + QStringLiteral("/links.sock");
    QLockFile held(path + QStringLiteral(".lock")); // a live holder that never listens
    ASSERT_TRUE(held.tryLock(0));

    Error error;
    const auto result = fromAnotherProcess([&] {
        LinkChannel channel(path);
        return channel.start({"https://example.org/"}, 300, &error);
    });
    EXPECT_EQ(result, LinkChannel::Start::failed);
    EXPECT_FALSE(error.message.isEmpty());
    EXPECT_TRUE(held.isLocked());
}

TEST(LinkChannel, TheSocketLivesInAFolderOnlyTheUserCanEnter)
{
    Sandbox sandbox;
    const QString runtime = sandbox.root() + QStringLiteral("/run");
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    sandbox.setEnv("XDG_RUNTIME_DIR", runtime);
    const QString inRuntime = LinkChannel::defaultSocketPath();
    EXPECT_TRUE(inRuntime.startsWith(runtime + QLatin1Char('/'))) << inRuntime.toStdString();

    // A folder others can write to is not used; the fallback is private.
    QFile::setPermissions(runtime, QFileDevice::Permissions(0x7777));
    sandbox.setEnv("TMPDIR", sandbox.root());
    const QString fallback = LinkChannel::defaultSocketPath();
    ASSERT_FALSE(fallback.isEmpty());
    EXPECT_FALSE(fallback.startsWith(runtime));
    const QFileInfo folder(QFileInfo(fallback).absolutePath());
    EXPECT_TRUE(folder.absoluteFilePath().startsWith(sandbox.root()));
    EXPECT_EQ(folder.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                      | QFile::WriteOther | QFile::ExeOther),
              QFileDevice::Permissions());

    // Another home is another instance.
    sandbox.setEnv("HOME", sandbox.root() + QStringLiteral("/other-home"));
    EXPECT_NE(LinkChannel::defaultSocketPath(), fallback);
}

TEST(LinkChannel, AFallbackFolderTakenByAnotherUserIsNeverUsed)
{
    // No runtime folder: the fallback name in the temporary folder is the
    // first choice, and whoever made that name first must not decide where
    // (or whether) the channel listens.
    Sandbox sandbox;
    sandbox.unsetEnv("XDG_RUNTIME_DIR");
    const QString tmp = sandbox.root() + QStringLiteral("/tmp");
    QDir().mkpath(tmp);
    sandbox.setEnv("TMPDIR", tmp);
    const QString fallback = tmp + QStringLiteral("/corvelle-%1").arg(::getuid());
    const QString elsewhere = sandbox.home() + QStringLiteral("/.cache/corvelle-runtime");
    const QString decoy = sandbox.root() + QStringLiteral("/decoy");
    QDir().mkpath(decoy);
    QFile::setPermissions(decoy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const auto privateFolder = [](const QString& path) {
        struct stat info {};
        return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISDIR(info.st_mode)
            && info.st_uid == ::getuid() && (info.st_mode & 0777) == 0700;
    };
    const struct {
        const char* what;
        std::function<void()> take; // what stands at the fallback name beforehand
        QString expectedFolder;
    } cases[] = {
        {"free: made, private", [] {}, fallback},
        {"our own folder left open to others: closed and used",
         [&] {
             QDir().mkpath(fallback);
             QFile::setPermissions(fallback, QFileDevice::Permissions(0x7777));
         },
         fallback},
        {"a link to a folder of ours", [&] { QFile::link(decoy, fallback); }, elsewhere},
        {"a file", [&] { Sandbox::writeFile(fallback, "x"); }, elsewhere},
        {"another user's folder (needs the superuser to make)",
         [&] {
             QDir().mkpath(fallback);
             if (::chown(QFile::encodeName(fallback).constData(), 65534, 65534) != 0)
                 QDir(fallback).removeRecursively();
         },
         ::geteuid() == 0 ? elsewhere : fallback},
    };
    for (const auto& c : cases) {
        QFile::remove(fallback);
        QDir(fallback).removeRecursively();
        QDir(elsewhere).removeRecursively();
        c.take();
        const QString path = LinkChannel::defaultSocketPath();
        EXPECT_EQ(QFileInfo(path).absolutePath(), c.expectedFolder) << c.what;
        EXPECT_TRUE(privateFolder(c.expectedFolder)) << c.what;
        // Both ends agree: a second look gives the same path.
        EXPECT_EQ(LinkChannel::defaultSocketPath(), path) << c.what;
    }
    EXPECT_TRUE(QFileInfo(decoy).isDir());
    EXPECT_TRUE(QDir(decoy).isEmpty()) << "nothing was put through the link";
}

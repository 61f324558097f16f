/*
 * Runs BoundedFetch against shell scripts that take the place of the fetch program and checks how
 * a fetch ends. A FetchWorld points the tools directory into its sandbox; the test then starts a
 * fetch and lets the event loop run until the outcome shows. One test goes through endings that
 * must be reported exactly once, the other stops a fetch from outside and expects silence and a
 * dead process.
 */
#include "app/updates/BoundedFetch.h"
#include "app/updates/FetchProgram.h"
#include "support/Sandbox.h"

#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>

using namespace std::chrono_literals;

namespace {

// A world whose fetch program is a shell script of the test's own, standing
// for the real one when it misbehaves or is not there.
struct FetchWorld {
    // Declared before tools, whose path is taken from its root.
    Sandbox sandbox;
    const QString tools = sandbox.root() + QStringLiteral("/tools");

    // A null script writes no file, so there is no program to run; an empty but non-null one would
    // still write a script, which exits with 0.
    explicit FetchWorld(const QByteArray& script)
    {
        sandbox.setEnv("CORVELLE_TOOLS_DIR", tools);
        if (script.isNull())
            return;
        const QString path = tools + QLatin1Char('/') + QLatin1String(FetchProgram::kName);
        Sandbox::writeFile(path, "#!/bin/sh\n" + script + "\n");
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};

const QUrl kAddress(QStringLiteral("http://127.0.0.1:9/appcast.xml"));

} // namespace

TEST(BoundedFetch, BoundsWhatTheFetchProgramDoesAndReportsOnce)
{
    const QByteArray unreachable = QByteArray::number(FetchProgram::exitStatus(UpdateFailure::unreachable));
    const struct {
        const char* what;
        QByteArray script; // null: no fetch program at all
        qint64 maxBytes;
        std::chrono::milliseconds timeout;
        std::optional<UpdateFailure> failure;
        QByteArray data;
        QString detail;
    } cases[] = {
        {"the whole body", "printf 'feed'", 100, 5000ms, std::nullopt, "feed", {}},
        {"missing", QByteArray(), 100, 5000ms, UpdateFailure::unreachable, {}, {}},
        {"part of a body, then a failure", "printf 'part'; echo 'warning first' >&2; echo 'reset by peer' >&2; exit " + unreachable,
         100, 5000ms, UpdateFailure::unreachable, {}, QStringLiteral("reset by peer")},
        {"writes without end", "exec yes", 100, 5000ms, UpdateFailure::tooLarge, {}, {}},
        {"never ends", "exec sleep 30", 100, 300ms, UpdateFailure::timedOut, {}, {}},
        {"killed", "kill -9 $$", 100, 5000ms, UpdateFailure::unreachable, {}, {}},
    };
    for (const auto& c : cases) {
        FetchWorld world(c.script);
        QObject context;
        int calls = 0;
        BoundedFetch::Result result;
        BoundedFetch::start(kAddress, {c.maxBytes, c.timeout},
                            [&](const BoundedFetch::Result& r) {
                                ++calls;
                                result = r;
                            },
                            &context);
        // This 4 s wait is shorter than the 5 s limit in the table, so endless output has to be
        // stopped by its 100 bytes and not by the clock.
        EXPECT_TRUE(QTest::qWaitFor([&] { return calls > 0; }, 4000)) << c.what;
        QTest::qWait(50);
        EXPECT_EQ(calls, 1) << c.what;
        EXPECT_EQ(result.failure, c.failure) << c.what;
        EXPECT_EQ(result.data, c.data) << c.what;
        if (!c.detail.isEmpty())
            EXPECT_EQ(result.detail, c.detail) << c.what;
    }
}

// Whoever started a fetch may stop it: the fetch program is ended at once
// and nothing is reported.
TEST(BoundedFetch, AbortingOrLosingTheContextEndsTheFetchProgramSilently)
{
    for (const bool deleteContext : {false, true}) {
        // exec keeps the shell's process id, so the number in the pid file is that of the sleeping
        // program.
        FetchWorld world("echo $$ > \"$(dirname \"$0\")/pid\"; exec sleep 30");
        auto context = std::make_unique<QObject>();
        bool called = false;
        BoundedFetch* fetch = BoundedFetch::start(kAddress, {100, 60000ms}, [&](const BoundedFetch::Result&) { called = true; },
                                                  context.get());
        const QString pidFile = world.tools + QStringLiteral("/pid");
        // echo ends the number with a newline; waiting for it avoids reading a half-written file.
        ASSERT_TRUE(QTest::qWaitFor([&] { return Sandbox::readFile(pidFile).endsWith('\n'); }, 4000));
        const pid_t pid = Sandbox::readFile(pidFile).trimmed().toInt();
        // toInt gives 0 for unreadable text, and kill with pid 0 would address the test's own
        // process group.
        ASSERT_GT(pid, 0);
        if (deleteContext)
            context.reset();
        else
            fetch->abort();
        // Signal 0 is not delivered, it asks whether the process exists; an ended child still
        // counts until it is reaped, so both must have happened.
        EXPECT_TRUE(QTest::qWaitFor([&] { return ::kill(pid, 0) != 0; }, 1000)) << "deleted context: " << deleteContext;
        QTest::qWait(50);
        EXPECT_FALSE(called) << "deleted context: " << deleteContext;
    }
}

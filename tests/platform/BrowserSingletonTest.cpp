#include "platform/BrowserSingleton.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

// A Chromium-family data folder is held while its SingletonLock names a live
// process of this machine; a stale lock (a killed browser) or another
// machine's lock (a shared home folder) holds nothing.
TEST(BrowserSingleton, OnlyALiveProcessOfThisMachineHoldsTheFolder)
{
    char host[256] = {};
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    // A process that has ended and been reaped.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    const int deadPid = int(child);

    struct Case {
        const char* what;
        QString target; // empty: no lock at all
        int expected;
    };
    const Case cases[] = {
        {"held by this process", QStringLiteral("%1-%2").arg(QString::fromLocal8Bit(host)).arg(::getpid()), int(::getpid())},
        {"a stale lock", QStringLiteral("%1-%2").arg(QString::fromLocal8Bit(host)).arg(deadPid), 0},
        {"another machine's lock", QStringLiteral("elsewhere-%1").arg(::getpid()), 0},
        {"garbage", QStringLiteral("no pid here"), 0},
        {"no lock", QString(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        if (!c.target.isEmpty())
            ASSERT_EQ(::symlink(c.target.toLocal8Bit().constData(), QFile::encodeName(folder.path() + "/SingletonLock").constData()), 0);
        EXPECT_EQ(platform::browserSingletonHolder(folder.path()), c.expected);
    }
}

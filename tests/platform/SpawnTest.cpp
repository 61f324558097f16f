#include "platform/Spawn.h"

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {

struct DetachCase {
    const char* name;
    platform::Detach detach;
    bool ownSession;
};

class SpawnDetach : public testing::TestWithParam<DetachCase> {};

} // namespace

// An application gets a session of its own; a helper only a process group of
// its own, in our session. Both are their own group, so that a terminal's
// Ctrl+C meant for us reaches neither.
TEST_P(SpawnDetach, SessionAndProcessGroup)
{
    const DetachCase& c = GetParam();
    Error error;
    const auto pid = platform::spawnDetached(QStringLiteral("/bin/sleep"), {QStringLiteral("30")}, &error, c.detach);
    ASSERT_TRUE(pid) << error.message.toStdString();
    platform::ProcessHandle child(*pid);

    const pid_t session = ::getsid(*pid);
    const pid_t group = ::getpgid(*pid);
    ::kill(*pid, SIGKILL);
    child.waitForExit(5000);

    EXPECT_EQ(group, *pid) << c.name;
    if (c.ownSession)
        EXPECT_EQ(session, *pid) << c.name;
    else
        EXPECT_EQ(session, ::getsid(0)) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Modes, SpawnDetach,
                         testing::Values(DetachCase{"application", platform::Detach::session, true},
                                         DetachCase{"helper", platform::Detach::processGroup, false}),
                         [](const testing::TestParamInfo<DetachCase>& info) { return std::string(info.param.name); });

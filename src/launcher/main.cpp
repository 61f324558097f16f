// corvelle-link URL… — what the desktop entry runs for each link. When
// Corvelle runs, the links go over its channel and this ends at once; it
// loads no toolkit at all, so that a link costs next to nothing on top of the
// browser's own hand-off. Otherwise (or when the running instance did not
// take the links) it starts the program detached, with the same arguments,
// and ends as soon as the program holds the links (it listens on the channel,
// or it handed them to an instance that got there first), or with its
// failure: whoever ran us (xdg-open in a terminal) is never held for as long
// as the program runs.
#include "platform/LinkSender.h"

#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#ifndef CORVELLE_PROGRAM_FROM_PRIVATE
#define CORVELLE_PROGRAM_FROM_PRIVATE "../../bin/corvelle"
#endif

namespace {

// Enough for an instance that is alive: its channel answers from a thread of
// its own, whatever the program is doing.
constexpr int kSendTimeoutMs = 3000;
// A cold start of the program on a loaded machine, up to its listening.
constexpr int kStartTimeoutMs = 60000;

// The program beside this launcher (the build tree), else where an install
// puts it relative to its private folder.
std::string programPath()
{
    namespace sender = platform::linksender;
    const std::string beside = sender::siblingProgram("corvelle");
    if (::access(beside.c_str(), X_OK) == 0)
        return beside;
    return sender::siblingProgram(CORVELLE_PROGRAM_FROM_PRIVATE);
}

} // namespace

int main(int argc, char** argv)
{
    namespace sender = platform::linksender;
    std::vector<std::string> arguments;
    std::vector<std::string> links;
    for (int i = 1; i < argc; ++i) {
        arguments.emplace_back(argv[i]);
        // Links come from the desktop entry's %U, never with a leading "-".
        if (argv[i][0] != '-')
            links.emplace_back(argv[i]);
    }
    const std::string socket = sender::socketPath();
    if (!socket.empty() && sender::send(socket, links, kSendTimeoutMs))
        return 0;

    std::string problem;
    const int pid = sender::startDetached(programPath(), arguments, &problem);
    if (pid < 0) {
        std::fprintf(stderr, "[Corvelle] Impossible de démarrer Corvelle : %s\n", problem.c_str());
        return 1;
    }
    // Without a private folder there is no channel: the program runs alone
    // with its links, and nothing more can be learnt here.
    if (socket.empty())
        return 0;
    if (sender::waitForHandOver(socket, pid, kStartTimeoutMs, &problem) == sender::HandOver::taken)
        return 0;
    std::fprintf(stderr, "[Corvelle] Liens non remis : %s\n", problem.c_str());
    return 1;
}

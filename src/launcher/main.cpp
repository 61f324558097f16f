// corvelle-link URL… — what the desktop entry runs for each link. When
// Corvelle runs, the links go over its channel and this ends at once; it
// loads no toolkit at all, so that a link costs next to nothing on top of the
// browser's own hand-off. Otherwise (or when the running instance did not
// take the links) it becomes the program itself, with the same arguments; the
// program then takes the channel, or hands its links to an instance that got
// there first.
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
    sender::replaceProcess(programPath(), arguments, &problem);
    std::fprintf(stderr, "[Corvelle] Impossible de démarrer Corvelle : %s\n", problem.c_str());
    return 1;
}

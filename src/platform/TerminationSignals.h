#pragma once
#include <functional>

namespace platform {

// Turns a request to stop (SIGTERM, SIGINT) into a call of `handler` on the
// main thread's event loop, so that the program can stop the way its "Quit"
// does: its objects destroyed in order, the link socket and its lock file
// removed. Installing again replaces the handler. Needs the application
// object.
void onTerminationRequest(std::function<void()> handler);

} // namespace platform

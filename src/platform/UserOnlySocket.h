#pragma once
// A listening local (Unix stream) socket that only this user may connect to.
#include <string>

namespace platform {

// Binds and listens at `path`, non-blocking and closed on exec. The socket is
// bound inside a fresh user-only folder beside `path`, given owner-only
// permissions there, then moved into place, so at no moment can another user
// connect to it. A file already at `path` is replaced. Returns the socket, or
// -1 with `problem` set.
int listenUserOnly(const std::string& path, std::string* problem);

} // namespace platform

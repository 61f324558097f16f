#pragma once
// The sending half of the link channel, without Qt, so that the light
// launcher the desktop entry runs for every link starts in a moment. The
// program's own channel (LinkChannel) uses the same path rule, framing and
// sending, so both ends always agree.
#include <cstdint>
#include <string>
#include <vector>

namespace platform::linksender {

// $XDG_RUNTIME_DIR/corvelle-<home hash>.sock when that folder is private to
// the user, else the same name in a user-only folder "corvelle-<uid>" under
// the temporary folder (made when missing), else, when that name is taken by
// anything but a folder of the user's own, in "corvelle-runtime" of the
// user's cache folder. Empty, with `problem` set, when no private folder can
// be had.
std::string socketPath(std::string* problem = nullptr);

// Milliseconds of the system's monotonic clock, the same in every process.
std::int64_t now();

// The message for `arguments`: "CVL2", the moment by which it must be taken
// (milliseconds of now(), big-endian 64 bits), a big-endian count, then each
// argument as big-endian length and bytes.
std::string encode(const std::vector<std::string>& arguments, std::int64_t takeBy);

// Sends the arguments to the instance listening at `path` and waits for its
// acknowledgement, at most timeoutMs. True exactly when the instance took
// them: the message asks to be taken early enough for the answer to come
// back in time, and an instance that reads it later refuses it.
bool send(const std::string& path, const std::vector<std::string>& arguments, int timeoutMs,
          std::string* problem = nullptr);

// The path of a program in the folder of the running executable.
std::string siblingProgram(const char* name);

// Replaces this process with `program`, given `arguments` after its own
// path. Returns only on failure, with `problem` set.
void replaceProcess(const std::string& program, const std::vector<std::string>& arguments, std::string* problem);

} // namespace platform::linksender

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

// Starts `program` with `arguments` detached from us: a session of its own,
// standard input and output on /dev/null, so that whoever started us (a
// terminal's xdg-open, a desktop that reads our output) is never held by it.
// Its standard error stays ours only when that is a terminal or a file: a
// pipe or socket would keep a reader waiting for its end. -1 on failure, with
// `problem` set.
int startDetached(const std::string& program, const std::vector<std::string>& arguments, std::string* problem);

enum class HandOver { taken, failed };

// After startDetached(): waits until the program has the links, that is until
// it listens at `socketPath` (it queued its own arguments before listening),
// or it ended with success (it handed them to an instance that got there
// first). `failed`, with `problem` set, when it ended otherwise or did not
// listen within timeoutMs. Reaps the program only when it ended.
HandOver waitForHandOver(const std::string& socketPath, int pid, int timeoutMs, std::string* problem);

} // namespace platform::linksender

#pragma once
#include <cstdint>

namespace platform {

// Plain C++ (no Qt): the stand-ins of the system tools that load no Qt use it too.

// Bounds on any property list we read, checked before a tree is built. A list
// nested deeper, or one that would expand to more values (a binary list may
// refer to one object many times, so a few hundred bytes can stand for
// billions of values), is refused like a malformed one. Settings and
// Info.plist files are a handful of levels deep and a few thousand values.
constexpr int kPropertyListMaxDepth = 256;
constexpr std::uint64_t kPropertyListMaxValues = 500000;
// Files larger than this are not read at all.
constexpr std::int64_t kPropertyListMaxFileSize = 64 * 1024 * 1024;

} // namespace platform

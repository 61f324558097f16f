#pragma once
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// Plain C++ (no Qt): the stand-ins of the system tools that load no Qt use it too.

// Whether a binary property list holds a string (or dictionary key) with a NUL
// character. The property-list library aborts the whole program on reading
// such a string, so these lists are refused before it sees them. Data that is
// not a well-formed binary list answers false: the library judges the rest.
bool binaryPlistHasStringWithNul(std::string_view data);

// What a binary property list would become once read: its nesting depth and
// the number of values, counting an object once for every place that refers
// to it (the library copies it each time). Both stop counting just past the
// given bounds. `cyclic` when an object contains itself. Nothing when the list
// is not a well-formed binary list: the library judges the rest.
struct BinaryPlistShape {
    int depth = 0;
    std::uint64_t values = 0;
    bool cyclic = false;
};
std::optional<BinaryPlistShape> binaryPlistShape(std::string_view data, int maxDepth, std::uint64_t maxValues);

} // namespace platform

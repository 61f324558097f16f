#pragma once
#include <QByteArray>
#include <optional>

namespace platform {

// Whether a binary property list holds a string (or dictionary key) with a NUL
// character. The property-list library aborts the whole program on reading
// such a string, so these lists are refused before it sees them. Data that is
// not a well-formed binary list answers false: the library judges the rest.
bool binaryPlistHasStringWithNul(const QByteArray& data);

// What a binary property list would become once read: its nesting depth and
// the number of values, counting an object once for every place that refers
// to it (the library copies it each time). Both stop counting just past the
// given bounds. `cyclic` when an object contains itself. Nothing when the list
// is not a well-formed binary list: the library judges the rest.
struct BinaryPlistShape {
    int depth = 0;
    quint64 values = 0;
    bool cyclic = false;
};
std::optional<BinaryPlistShape> binaryPlistShape(const QByteArray& data, int maxDepth, quint64 maxValues);

} // namespace platform

#pragma once
#include <QByteArray>

namespace platform {

// Whether a binary property list holds a string (or dictionary key) with a NUL
// character. The property-list library aborts the whole program on reading
// such a string, so these lists are refused before it sees them. Data that is
// not a well-formed binary list answers false: the library judges the rest.
bool binaryPlistHasStringWithNul(const QByteArray& data);

} // namespace platform

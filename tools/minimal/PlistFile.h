#pragma once
#include <memory>
#include <optional>
#include <string>

#include <plist/plist.h>

// Property lists for the tools that load no Qt, over the property-list
// library's C interface, with the platform layer's bounds: a file too large,
// nested too deeply or expanding too far is refused before the library
// builds it (it would abort or run out of stack on such a file).
namespace plistfile {

struct Free {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using Holder = std::unique_ptr<void, Free>;

// The tree of an XML or binary property-list file; empty when it cannot be read or is refused.
Holder read(const std::string& path);
// The text value of a dictionary's key, when the node is a dictionary and the value is text.
std::optional<std::string> stringValue(plist_t dictionary, const char* key);
// A new text node without the control characters XML cannot carry.
plist_t storableString(const std::string& text);
std::string toXml(plist_t node);

} // namespace plistfile

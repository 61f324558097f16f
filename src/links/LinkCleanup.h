#pragma once
#include <QString>

namespace links {

// The two clean-up switches, both off unless the user turns them on.
struct CleanupSwitches {
    bool unwrap = false;
    bool stripTracking = false;
    bool operator==(const CleanupSwitches&) const = default;
};

// The link with known redirect wrappers removed (only wrappers of a fixed
// list of hosts, and only when the address they carry is itself http(s)) and
// tracking parameters dropped; everything else stays as written, parameter
// order and fragment included. Links that are not http(s), carry credentials
// or cannot be taken apart come back unchanged.
QString cleanLink(const QString& link, CleanupSwitches switches);

// The link inside a known wrapper, or the link itself.
QString unwrapLink(const QString& link);
QString stripTrackingParameters(const QString& link);

} // namespace links

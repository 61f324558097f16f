#pragma once
#include <QString>
#include <QStringView>

#include <optional>

namespace links {

// An http(s) link taken apart without rewriting any of it: what the rules
// match on ("host/path?query#fragment", the link without its scheme) and what
// the clean-up edits. Links of other schemes, links that carry credentials and
// links without a host give nothing: they are routed as they came.
struct LinkAddress {
    QString scheme;    // "http" or "https", as written
    QString authority; // host[:port], as written
    QString host;      // lower case, without the port
    QString hostPort;  // lower case, with the port when there is one
    QString path;      // from the first "/" up to "?" or "#", as written (may be empty)
    std::optional<QString> query; // without its "?"
    std::optional<QString> fragment; // without its "#"

    static std::optional<LinkAddress> parse(const QString& link);
    // The link again, byte for byte what was parsed (with any edits made to the parts).
    QString toString() const;
    // The part after the host that the rules see: never empty, "/" at least.
    QString rest() const;
};

// "*" any run of characters, "?" any one character, everything else itself.
bool wildcardMatch(QStringView pattern, QStringView text);

} // namespace links

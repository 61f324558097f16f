/*
 * Edits links as text, so that the parts it does not touch keep their spelling. cleanLink checks
 * the link, then unwraps redirects, then drops tracking parameters, each step under its own
 * switch. The order matters: the inner address's tracking parameters can be seen only once it is
 * unwrapped. Both steps take links apart with LinkAddress and return their input when they find
 * nothing to do.
 */
#include "links/LinkCleanup.h"
#include "links/LinkAddress.h"

#include <QUrl>

namespace links {

namespace {

// A redirect wrapper: the host (exact, or any subdomain when it starts with
// "."), the path, and the query parameter that carries the real address.
struct Wrapper {
    const char* host;
    const char* path;
    const char* parameter;
};

const Wrapper kWrappers[] = {
    // Mail "safe links" wrappers
    {".safelinks.protection.outlook.com", "/", "url"},
    {"statics.teams.cdn.office.net", "/evergreen-assets/safelinks/1/atp-safelinks.html", "url"},
    // Search-result redirects
    {"www.google.com", "/url", "q"},
    {"google.com", "/url", "q"},
    {"www.google.com", "/url", "url"},
    {"duckduckgo.com", "/l/", "uddg"},
    // Social networks' outbound links
    {"l.facebook.com", "/l.php", "u"},
    {"lm.facebook.com", "/l.php", "u"},
    {"l.messenger.com", "/l.php", "u"},
    {"l.instagram.com", "/", "u"},
    {"www.youtube.com", "/redirect", "q"},
    {"away.vk.com", "/away.php", "to"},
    {"out.reddit.com", "/", "url"},
    {"t.umblr.com", "/redirect", "z"},
    {"www.linkedin.com", "/safety/go", "url"},
    // Chat redirectors
    {"slack-redir.net", "/link", "url"},
    {"steamcommunity.com", "/linkfilter/", "url"},
};

bool hostMatches(const QString& host, const char* pattern)
{
    const QLatin1String wanted(pattern);
    // The dot is part of the comparison: .a.com accepts x.a.com, but neither a.com nor xa.com.
    if (wanted.startsWith(QLatin1Char('.')))
        return host.endsWith(wanted) && host.size() > wanted.size();
    return host == wanted;
}

// The percent-decoded value of the first parameter of this name, if any.
std::optional<QString> parameterValue(const QString& query, const char* name)
{
    // With "=" in the prefix, url does not match urls=1; a bare url without "=" is not found
    // either.
    const QString prefix = QLatin1String(name) + QLatin1Char('=');
    for (const QString& pair : query.split(QLatin1Char('&')))
        if (pair.startsWith(prefix))
            return QUrl::fromPercentEncoding(pair.mid(prefix.size()).toUtf8());
    return std::nullopt;
}

bool isTrackingParameter(QStringView name)
{
    static const char* const kNames[] = {"fbclid", "gclid",  "dclid",   "gbraid", "wbraid", "msclkid",   "mc_eid",
                                         "mc_cid", "igshid", "yclid",   "twclid", "ttclid", "_hsenc",    "_hsmi",
                                         "mkt_tok", "oly_anon_id", "oly_enc_id", "vero_id", "__s", "srsltid"};
    // Only utm_ works as a prefix. The other names must match in full, so gclid2 is kept.
    if (name.startsWith(QLatin1String("utm_"), Qt::CaseInsensitive))
        return true;
    for (const char* known : kNames)
        if (name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

QString unwrapLink(const QString& link)
{
    QString current = link;
    // Wrappers are sometimes nested (a safe link around a search redirect).
    for (int depth = 0; depth < 4; ++depth) {
        // The loop removes four layers at most, so deeply nested links still end; whatever the
        // fourth contained is returned as it is.
        const auto address = LinkAddress::parse(current);
        if (!address || !address->query)
            return current;
        std::optional<QString> inner;
        for (const Wrapper& wrapper : kWrappers) {
            if (!hostMatches(address->host, wrapper.host) || address->path != QLatin1String(wrapper.path))
                continue;
            inner = parameterValue(*address->query, wrapper.parameter);
            if (inner)
                break;
        }
        // Only an address that is itself an http(s) link, never javascript: or file:.
        if (!inner || !LinkAddress::parse(*inner) || !QUrl(*inner, QUrl::StrictMode).isValid())
            return current;
        current = *inner;
    }
    return current;
}

QString stripTrackingParameters(const QString& link)
{
    auto address = LinkAddress::parse(link);
    if (!address || !address->query)
        return link;
    QStringList kept;
    bool dropped = false;
    for (const QString& pair : address->query->split(QLatin1Char('&'))) {
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        // A pair without "=" is all name, so a bare fbclid is dropped like fbclid=1. The empty
        // piece in a&&b is kept, which preserves the query's spelling.
        const QStringView name = QStringView(pair).left(equals < 0 ? pair.size() : equals);
        if (!name.isEmpty() && isTrackingParameter(name)) {
            dropped = true;
            continue;
        }
        kept.append(pair);
    }
    if (!dropped)
        return link;
    // Resetting the query removes its "?" too; an empty query would leave a bare "?" at the end of
    // the path.
    if (kept.isEmpty())
        address->query.reset();
    else
        address->query = kept.join(QLatin1Char('&'));
    return address->toString();
}

QString cleanLink(const QString& link, CleanupSwitches switches)
{
    if (!LinkAddress::parse(link) || !QUrl(link, QUrl::StrictMode).isValid())
        return link;
    QString cleaned = link;
    if (switches.unwrap)
        cleaned = unwrapLink(cleaned);
    if (switches.stripTracking)
        cleaned = stripTrackingParameters(cleaned);
    return cleaned;
}

} // namespace links

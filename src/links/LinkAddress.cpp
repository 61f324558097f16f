/*
 * Splits an http(s) link into parts that can be matched and edited, and joins them again. parse
 * fills the parts, toString joins scheme, authority, path, query and fragment, and rest gives the
 * text after the host. host and hostPort are lower-case copies for matching, so editing them does
 * not change toString. wildcardMatch works on its own and compares letters with their case.
 */
#include "links/LinkAddress.h"

namespace links {

std::optional<LinkAddress> LinkAddress::parse(const QString& link)
{
    const qsizetype colon = link.indexOf(QLatin1Char(':'));
    if (colon <= 0)
        return std::nullopt;
    const QString scheme = link.left(colon);
    if (scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) != 0
        && scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) != 0)
        return std::nullopt;
    if (link.mid(colon + 1, 2) != QLatin1String("//"))
        return std::nullopt;
    const qsizetype start = colon + 3;
    qsizetype end = start;
    while (end < link.size() && link.at(end) != QLatin1Char('/') && link.at(end) != QLatin1Char('?')
           && link.at(end) != QLatin1Char('#'))
        ++end;
    LinkAddress address;
    address.scheme = scheme;
    address.authority = link.mid(start, end - start);
    if (address.authority.isEmpty() || address.authority.contains(QLatin1Char('@')))
        return std::nullopt;
    // Browsers read a backslash in a web address as a slash, so the host found here could differ
    // from the one they open.
    for (const QChar c : address.authority)
        if (c.unicode() <= 0x20 || c == QLatin1Char('\\'))
            return std::nullopt;
    address.hostPort = address.authority.toLower();
    address.host = address.hostPort;
    // A port follows the last ":" outside an IPv6 literal's brackets.
    const qsizetype portColon = address.host.lastIndexOf(QLatin1Char(':'));
    // [::1]:8080 loses its port because its last colon follows the bracket; [::1] stays whole.
    if (portColon >= 0 && portColon > address.host.lastIndexOf(QLatin1Char(']')))
        address.host.truncate(portColon);

    QString remainder = link.mid(end);
    // The fragment is cut first because a "?" after "#" belongs to it: /a#b?c has no query.
    const qsizetype hash = remainder.indexOf(QLatin1Char('#'));
    if (hash >= 0) {
        address.fragment = remainder.mid(hash + 1);
        remainder.truncate(hash);
    }
    const qsizetype question = remainder.indexOf(QLatin1Char('?'));
    if (question >= 0) {
        address.query = remainder.mid(question + 1);
        remainder.truncate(question);
    }
    address.path = remainder;
    return address;
}

QString LinkAddress::toString() const
{
    QString link = scheme + QStringLiteral("://") + authority + path;
    if (query)
        link += QLatin1Char('?') + *query;
    if (fragment)
        link += QLatin1Char('#') + *fragment;
    return link;
}

QString LinkAddress::rest() const
{
    QString rest = path.isEmpty() ? QStringLiteral("/") : path;
    if (query)
        rest += QLatin1Char('?') + *query;
    if (fragment)
        rest += QLatin1Char('#') + *fragment;
    return rest;
}

bool wildcardMatch(QStringView pattern, QStringView text)
{
    // Greedy with one backtrack point: linear for the patterns people write,
    // never recursive.
    qsizetype p = 0, t = 0, star = -1, mark = 0;
    const qsizetype pn = pattern.size(), tn = text.size();
    while (t < tn) {
        if (p < pn && pattern[p] == QLatin1Char('*')) {
            star = p++;
            mark = t;
        } else if (p < pn && (pattern[p] == QLatin1Char('?') || pattern[p] == text[t])) {
            ++p;
            ++t;
        } else if (star >= 0) {
            // On a mismatch the last star takes one more character: *b against aab retries from
            // the second character, then the third.
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    while (p < pn && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pn;
}

} // namespace links

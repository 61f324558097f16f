/*
 * Judges a URL by its validity, scheme and host, so port and path play no part.
 */
#include "app/updates/UpdateAddress.h"

namespace UpdateAddress {

bool isAllowed(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QLatin1String("https"))
        return true;
    return url.scheme() == QLatin1String("http") && url.host() == QLatin1String("127.0.0.1");
}

bool isAllowedRedirect(const QUrl& from, const QUrl& target)
{
    // A relative target such as /b.xml takes scheme and host from `from`.
    const QUrl resolved = from.resolved(target);
    return resolved.scheme() == from.scheme() && isAllowed(resolved);
}

} // namespace UpdateAddress

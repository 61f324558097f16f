#pragma once
#include <QUrl>

// Which addresses the updater talks to, shared by the program and its fetch
// program (which follows the redirects).
namespace UpdateAddress {

// HTTPS anywhere, plain HTTP only to 127.0.0.1 (a local test server).
bool isAllowed(const QUrl& url);

// A redirect from `from` may be followed to `target` (resolved against
// `from`) when it keeps the scheme and lands on an allowed address.
bool isAllowedRedirect(const QUrl& from, const QUrl& target);

} // namespace UpdateAddress

#pragma once
#include <QString>
#include <QStringList>

namespace links {

// `corvelle --route URL [--source NAME]`: prints one line, where the link
// would go and why, from the settings and what runs now. It opens nothing,
// shows no window and leaves a running instance alone. Returns the exit status.
int runRouteCommand(const QStringList& arguments);

} // namespace links

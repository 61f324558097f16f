#pragma once
#include "platform/Error.h"

#include <QByteArray>
#include <QString>

namespace platform {

// The user's folder of desktop entries: $XDG_DATA_HOME/applications, else
// ~/.local/share/applications.
QString userApplicationsDirectory();

// The entry with its Exec line's program replaced by `executable` (quoted as
// desktop entries require), the field codes after it kept.
QByteArray desktopEntryWithExecutable(const QByteArray& entry, const QString& executable);

// Installs the entry as <user applications>/<fileName>, so that the desktop's
// tools (xdg-settings, xdg-open, xdg-mime) know the program. An identical
// file, or one the desktop's tools only added MIME types to, is left alone;
// another one is replaced atomically.
bool installDesktopEntry(const QString& fileName, const QByteArray& entry, Error* error = nullptr);

} // namespace platform

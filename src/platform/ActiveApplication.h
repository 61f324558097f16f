#pragma once
#include <QString>
#include <QStringList>

#include <optional>

namespace platform {

// The application that owns the active window, as the desktop names it.
struct ActiveApplication {
    int pid = 0;
    QString desktopEntry;   // its desktop entry's name without ".desktop", when known
    QString windowInstance; // WM_CLASS, first part
    QString windowClass;    // WM_CLASS, second part
    QString executable;     // its executable's file name

    // Every non-empty name, in that order.
    QStringList names() const;
};

// Whether this desktop tells which application owns the active window: an
// X11 session does; a Wayland session without such a protocol does not.
bool activeApplicationKnown();

// The owner of the active window now; nothing where the desktop does not tell.
std::optional<ActiveApplication> activeApplication();

} // namespace platform

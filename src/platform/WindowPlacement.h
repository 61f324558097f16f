#pragma once
#include <QtGlobal>

namespace platform {

// Asks that the top-level window be shown on every desktop (workspace) and
// not only the current one, as a panel that must follow the user does. Only
// on X11 (EWMH: _NET_WM_DESKTOP all, _NET_WM_STATE_STICKY); false elsewhere
// or when the display cannot be reached.
bool showOnEveryDesktop(quintptr windowId);

} // namespace platform

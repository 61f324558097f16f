#pragma once

namespace platform {

// Brings the top-level windows of a process to the front on the X display
// named by $DISPLAY: the windows whose _NET_WM_PID is the pid. A window manager
// is asked through _NET_ACTIVE_WINDOW; without one the windows are mapped and
// raised directly. False when the process has no window or there is no display.
bool activateProcessWindows(int pid);

} // namespace platform

#pragma once

namespace platform {

// Brings the top-level windows of a process to the front on the X display
// named by $DISPLAY: the windows whose _NET_WM_PID is the pid. A window manager
// is asked through _NET_ACTIVE_WINDOW; without one the windows are mapped and
// raised directly. False when the process has no window or there is no display.
bool activateProcessWindows(int pid);

// Asks the top-level windows of a process to close as the user closing them
// would: through the window manager (_NET_CLOSE_WINDOW), or, without one, by
// WM_DELETE_WINDOW to each window. The number of windows asked; 0 when the
// process has none or there is no display.
int closeProcessWindows(int pid);
// How many top-level windows the process shows.
int countProcessWindows(int pid);

} // namespace platform

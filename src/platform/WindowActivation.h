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
// A browser listens for requests from its second start only late in its own
// start, about when its first window shows: asked earlier, the second start
// takes the profile for held by a hung browser and the request is lost. Waits
// while the process is younger than `startupSeconds` and shows no window.
// Returns at once where windows cannot be seen (no X display, a Wayland
// session whose browsers show no X windows).
void waitForStartingProcessWindow(int pid, double startupSeconds);

} // namespace platform

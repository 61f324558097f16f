/*
 * Finds the X windows of a process by their pid property, then asks them to come forward or to
 * close, or counts them. processWindows() makes a new connection for each call and hands it back
 * in a Display together with the window ids. The callers send their requests over that same
 * connection and call flush() before the Display is destroyed. The managed flag decides whether
 * the window manager is relied on or the windows are handled directly.
 * waitForStartingProcessWindow() repeats the count until a window shows or the process is old
 * enough.
 */
#include "platform/WindowActivation.h"
#include "platform/ProcessList.h"
#include "platform/XcbSupport.h"

#include <QByteArray>
#include <QtGlobal>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>
#include <vector>
#include <xcb/xcb.h>

namespace platform {

namespace {

using xcb::atom;
using xcb::Connection;
using xcb::own;

std::vector<xcb_window_t> windowList(xcb_connection_t* c, xcb_window_t root, xcb_atom_t property)
{
    std::vector<xcb_window_t> windows;
    if (property == XCB_ATOM_NONE)
        return windows;
    // The length is given in 32-bit units, so up to 65536 windows are read.
    const auto reply = own(xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, property, XCB_ATOM_WINDOW, 0, 1 << 16), nullptr));
    if (reply && reply->format == 32) {
        const auto* data = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
        // The value length is in bytes: 12 bytes are 3 windows. The ids are copied because the
        // reply is freed on return.
        windows.assign(data, data + xcb_get_property_value_length(reply.get()) / 4);
    }
    return windows;
}

struct Display {
    Connection connection;
    xcb_window_t root = XCB_WINDOW_NONE;
    bool managed = false; // a window manager lists its clients
    std::vector<xcb_window_t> windows; // the process's top-level windows
};

// The top-level windows whose _NET_WM_PID is the pid, on the display named by
// $DISPLAY; nothing when there is no display.
std::optional<Display> processWindows(int pid)
{
    // Without the pid check, -1 would be compared below as 4294967295.
    if (pid <= 0 || qEnvironmentVariableIsEmpty("DISPLAY"))
        return std::nullopt;
    Display display;
    display.connection = xcb::connectToDisplay(&display.root);
    xcb_connection_t* c = display.connection.get();
    if (!c)
        return std::nullopt;

    const xcb_atom_t wmPid = atom(c, "_NET_WM_PID");
    if (wmPid == XCB_ATOM_NONE)
        return std::nullopt;

    // With a window manager its client list names the top-level windows;
    // without one they are the root's mapped children.
    std::vector<xcb_window_t> candidates = windowList(c, display.root, atom(c, "_NET_CLIENT_LIST"));
    // An absent list and an empty one both count as unmanaged.
    display.managed = !candidates.empty();
    if (!display.managed) {
        const auto tree = own(xcb_query_tree_reply(c, xcb_query_tree(c, display.root), nullptr));
        if (tree) {
            const xcb_window_t* children = xcb_query_tree_children(tree.get());
            candidates.assign(children, children + xcb_query_tree_children_length(tree.get()));
        }
    }

    // All requests go out before the first reply is read, so the wait is about one round trip for
    // the whole list instead of two for each window.
    std::vector<xcb_get_property_cookie_t> pidCookies;
    std::vector<xcb_get_window_attributes_cookie_t> attributeCookies;
    for (const xcb_window_t window : candidates) {
        pidCookies.push_back(xcb_get_property(c, 0, window, wmPid, XCB_ATOM_CARDINAL, 0, 1));
        attributeCookies.push_back(xcb_get_window_attributes(c, window));
    }
    for (size_t i = 0; i < candidates.size(); ++i) {
        // Both replies are fetched before any skip, so none is left waiting in the connection. A
        // window destroyed since the listing gives null replies and is passed over.
        const auto pidReply = own(xcb_get_property_reply(c, pidCookies[i], nullptr));
        const auto attributes = own(xcb_get_window_attributes_reply(c, attributeCookies[i], nullptr));
        if (!pidReply || pidReply->format != 32 || xcb_get_property_value_length(pidReply.get()) < 4)
            continue;
        const uint32_t owner = *static_cast<const uint32_t*>(xcb_get_property_value(pidReply.get()));
        if (owner != uint32_t(pid) || !attributes)
            continue;
        // The root's children include hidden windows and override-redirect ones such as menus and
        // tooltips, which must not count. A client list is not filtered this way, so a minimised
        // window in it still counts.
        if (!display.managed && (attributes->map_state != XCB_MAP_STATE_VIEWABLE || attributes->override_redirect))
            continue;
        display.windows.push_back(candidates[i]);
    }
    return display;
}

// Zeroed first, so the data words a caller does not set are sent as 0.
xcb_client_message_event_t clientMessage(xcb_window_t window, xcb_atom_t type)
{
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = type;
    return event;
}

// A round trip so that every request reached the server before we hang up.
void flush(xcb_connection_t* c)
{
    // The server handles one client's requests in order, so this answer proves that the earlier
    // ones were processed. Its content does not matter.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

} // namespace

bool activateProcessWindows(int pid)
{
    const auto display = processWindows(pid);
    if (!display)
        return false;
    xcb_connection_t* c = display->connection.get();
    const xcb_atom_t activeWindow = atom(c, "_NET_ACTIVE_WINDOW");
    for (const xcb_window_t window : display->windows) {
        if (activeWindow != XCB_ATOM_NONE) {
            xcb_client_message_event_t event = clientMessage(window, activeWindow);
            event.data.data32[0] = 2; // a request from a pager-like tool: honoured as is
            event.data.data32[1] = XCB_CURRENT_TIME;
            // Sent to the root, where a window manager listens with these two masks; the event's
            // window field names the window that is meant.
            xcb_send_event(c, 0, display->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char*>(&event));
        }
        // The tree lists children from bottom to top. Raising them in that order keeps their
        // stacking, and the topmost one receives the focus last.
        if (!display->managed) {
            const uint32_t above = XCB_STACK_MODE_ABOVE;
            xcb_configure_window(c, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
            xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
        }
    }
    flush(c);
    // True means that windows were found and asked, not that they came forward.
    return !display->windows.empty();
}

int closeProcessWindows(int pid)
{
    const auto display = processWindows(pid);
    if (!display)
        return 0;
    xcb_connection_t* c = display->connection.get();
    const xcb_atom_t closeWindow = atom(c, "_NET_CLOSE_WINDOW");
    const xcb_atom_t protocols = atom(c, "WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = atom(c, "WM_DELETE_WINDOW");
    for (const xcb_window_t window : display->windows) {
        if (display->managed && closeWindow != XCB_ATOM_NONE) {
            // As a pager or taskbar asks: the window manager closes it the
            // way its own close button does.
            xcb_client_message_event_t event = clientMessage(window, closeWindow);
            // The time comes first and the source second here, the reverse of _NET_ACTIVE_WINDOW
            // above.
            event.data.data32[0] = XCB_CURRENT_TIME;
            event.data.data32[1] = 2;
            xcb_send_event(c, 0, display->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char*>(&event));
        } else if (protocols != XCB_ATOM_NONE && deleteWindow != XCB_ATOM_NONE) {
            // No window manager: what one would send the window itself.
            xcb_client_message_event_t event = clientMessage(window, protocols);
            // WM_DELETE_WINDOW travels as data inside a WM_PROTOCOLS message. With an empty event
            // mask the server delivers it to the client that created the window.
            event.data.data32[0] = deleteWindow;
            event.data.data32[1] = XCB_CURRENT_TIME;
            xcb_send_event(c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        }
    }
    flush(c);
    // RunningApplication::terminate() reads 0 as "nobody could be asked" and sends a signal at
    // once.
    return int(display->windows.size());
}

int countProcessWindows(int pid)
{
    const auto display = processWindows(pid);
    return display ? int(display->windows.size()) : 0;
}

void waitForStartingProcessWindow(int pid, double startupSeconds)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return;
    while (countProcessWindows(pid) == 0) {
        // The age is what ends the wait for a process that never shows a window, and an unknown
        // age ends it too. With a limit of 10 s, a process aged 9.9 s gets one more sleep and the
        // next check, at about 10.1 s, returns.
        const auto age = processAgeSeconds(pid);
        if (!age || *age >= startupSeconds)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

} // namespace platform

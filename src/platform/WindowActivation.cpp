#include "platform/WindowActivation.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace platform {

namespace {

struct Disconnect {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
using Connection = std::unique_ptr<xcb_connection_t, Disconnect>;

template <typename Reply>
std::unique_ptr<Reply, decltype(&std::free)> own(Reply* reply)
{
    return {reply, &std::free};
}

xcb_atom_t atom(xcb_connection_t* c, const char* name)
{
    const auto reply = own(xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : XCB_ATOM_NONE;
}

std::vector<xcb_window_t> windowList(xcb_connection_t* c, xcb_window_t root, xcb_atom_t property)
{
    std::vector<xcb_window_t> windows;
    if (property == XCB_ATOM_NONE)
        return windows;
    const auto reply = own(xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, property, XCB_ATOM_WINDOW, 0, 1 << 16), nullptr));
    if (reply && reply->format == 32) {
        const auto* data = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
        windows.assign(data, data + xcb_get_property_value_length(reply.get()) / 4);
    }
    return windows;
}

} // namespace

bool activateProcessWindows(int pid)
{
    if (pid <= 0 || qEnvironmentVariableIsEmpty("DISPLAY"))
        return false;
    int screenIndex = 0;
    Connection connection(xcb_connect(nullptr, &screenIndex));
    xcb_connection_t* c = connection.get();
    if (!c || xcb_connection_has_error(c))
        return false;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenIndex && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem)
        return false;
    const xcb_window_t root = screens.data->root;

    const xcb_atom_t wmPid = atom(c, "_NET_WM_PID");
    const xcb_atom_t activeWindow = atom(c, "_NET_ACTIVE_WINDOW");
    if (wmPid == XCB_ATOM_NONE)
        return false;

    // With a window manager its client list names the top-level windows;
    // without one they are the root's mapped children.
    std::vector<xcb_window_t> candidates = windowList(c, root, atom(c, "_NET_CLIENT_LIST"));
    const bool managed = !candidates.empty();
    if (!managed) {
        const auto tree = own(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
        if (tree) {
            const xcb_window_t* children = xcb_query_tree_children(tree.get());
            candidates.assign(children, children + xcb_query_tree_children_length(tree.get()));
        }
    }

    std::vector<xcb_get_property_cookie_t> pidCookies;
    std::vector<xcb_get_window_attributes_cookie_t> attributeCookies;
    for (const xcb_window_t window : candidates) {
        pidCookies.push_back(xcb_get_property(c, 0, window, wmPid, XCB_ATOM_CARDINAL, 0, 1));
        attributeCookies.push_back(xcb_get_window_attributes(c, window));
    }
    std::vector<xcb_window_t> matches;
    for (size_t i = 0; i < candidates.size(); ++i) {
        const auto pidReply = own(xcb_get_property_reply(c, pidCookies[i], nullptr));
        const auto attributes = own(xcb_get_window_attributes_reply(c, attributeCookies[i], nullptr));
        if (!pidReply || pidReply->format != 32 || xcb_get_property_value_length(pidReply.get()) < 4)
            continue;
        const uint32_t owner = *static_cast<const uint32_t*>(xcb_get_property_value(pidReply.get()));
        if (owner != uint32_t(pid) || !attributes)
            continue;
        if (!managed && (attributes->map_state != XCB_MAP_STATE_VIEWABLE || attributes->override_redirect))
            continue;
        matches.push_back(candidates[i]);
    }

    for (const xcb_window_t window : matches) {
        if (activeWindow != XCB_ATOM_NONE) {
            xcb_client_message_event_t event;
            std::memset(&event, 0, sizeof event);
            event.response_type = XCB_CLIENT_MESSAGE;
            event.format = 32;
            event.window = window;
            event.type = activeWindow;
            event.data.data32[0] = 2; // a request from a pager-like tool: honoured as is
            event.data.data32[1] = XCB_CURRENT_TIME;
            xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char*>(&event));
        }
        if (!managed) {
            const uint32_t above = XCB_STACK_MODE_ABOVE;
            xcb_configure_window(c, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
            xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
        }
    }
    // A round trip so that every request reached the server before we hang up.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    return !matches.empty();
}

} // namespace platform

// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TaskbarHint.h"

#include <QGuiApplication>
#include <QWidget>

#ifdef TOVAN_HAVE_XCB
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <xcb/xcb.h>

namespace {

// Interns the name with only_if_exists 0, so the server creates the atom if it is missing. A
// failed request gives a null reply and XCB_ATOM_NONE, which makes SetSkipTaskbar do nothing.
// Freeing a null reply is harmless.
xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// The states already on the window: Qt merges its own into them when it maps the window.
std::vector<xcb_atom_t> WindowStates(xcb_connection_t* connection, xcb_window_t window,
                                     xcb_atom_t netWmState) {
    // The states are kept so that rewriting the property before the window is mapped leaves Qt's
    // own states and any others in place.
    std::vector<xcb_atom_t> states;
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, netWmState, XCB_ATOM_ATOM, 0, 1024);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    // A missing property, or one of another type or format, gives an empty list. The value length
    // is in bytes: 12 bytes are 3 atoms.
    if (reply != nullptr && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        states.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return states;
}

// Only XCB_MAP_STATE_UNMAPPED counts as unmapped, so an unviewable window, mapped under an
// unmapped parent, counts as mapped. A failed request counts as unmapped.
bool IsMapped(xcb_connection_t* connection, xcb_window_t window) {
    xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr);
    const bool mapped = reply != nullptr && reply->map_state != XCB_MAP_STATE_UNMAPPED;
    std::free(reply);
    return mapped;
}

} // namespace

void SetSkipTaskbar(QWidget* window, bool skip) {
    // The offscreen platform answers for X11 too, without a connection. A window not yet
    // created gets the state from showEvent, before it is mapped.
    if (window == nullptr || QGuiApplication::platformName() != QLatin1String("xcb") ||
        !window->testAttribute(Qt::WA_WState_Created))
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr)
        return;
    // The window is already created, so winId() returns its existing native id.
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t netWmState = Atom(connection, "_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    if (netWmState == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE)
        return;

    // A minimized window may be unmapped yet still held by the window manager, so it takes the
    // message path as well.
    if (IsMapped(connection, id) || window->isMinimized()) {
        // The state of a window the window manager holds (shown or iconified) is the manager's:
        // it is asked to change it.
        xcb_client_message_event_t message{};
        // data32[2] stays zero from the value-initialization, so no second state is changed.
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = id;
        message.type = netWmState;
        message.data.data32[0] = skip ? 1 : 0; // _NET_WM_STATE_ADD or _REMOVE
        message.data.data32[1] = skipTaskbar;
        message.data.data32[3] = 1; // asked by an application
        // The message goes to the first screen's root window with the substructure masks, where
        // the window manager listens for such requests.
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        xcb_send_event(connection, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
    } else {
        // The whole list is written back with the one atom added or taken out. The find step keeps
        // the atom from being added twice or removed when absent.
        std::vector<xcb_atom_t> states = WindowStates(connection, id, netWmState);
        const auto found = std::find(states.begin(), states.end(), skipTaskbar);
        if (skip && found == states.end())
            states.push_back(skipTaskbar);
        else if (!skip && found != states.end())
            states.erase(found);
        // XCB_PROP_MODE_REPLACE with an empty list leaves an empty property.
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, netWmState, XCB_ATOM_ATOM, 32,
                            static_cast<std::uint32_t>(states.size()), states.data());
    }
    // Flushing sends the requests now rather than at Qt's next flush.
    xcb_flush(connection);
}

#else

// Without XCB support the hint is ignored.
void SetSkipTaskbar(QWidget*, bool) {}

#endif

/*
 * Keeps an X11 window out of the taskbar by adding _NET_WM_STATE_SKIP_TASKBAR to its state list
 * through xcb; without xcb, SetSkipTaskbar is an empty function. It interns both atoms, reads the
 * window's current _NET_WM_STATE list and appends the skip-taskbar atom only when it is missing.
 * The replace-mode write therefore keeps every state already there. A non-xcb platform, a missing
 * connection or an atom that cannot be interned returns without touching the window.
 */
#include "mainwindow/TaskbarHint.h"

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

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    // A null reply yields XCB_ATOM_NONE, which SetSkipTaskbar takes as a reason to stop.
    const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

// The states already on the window: Qt merges its own into them when it maps the window.
std::vector<xcb_atom_t> WindowStates(xcb_connection_t* connection, xcb_window_t window,
                                     xcb_atom_t netWmState) {
    std::vector<xcb_atom_t> states;
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(connection, 0, window, netWmState, XCB_ATOM_ATOM, 0, 1024);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(connection, cookie, nullptr);
    if (reply != nullptr && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        // The value length is in bytes, and each atom is 32 bits: 12 bytes give 3 states.
        states.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return states;
}

} // namespace

void SetSkipTaskbar(QWidget* window) {
    // The offscreen platform answers for X11 too, without a connection.
    if (window == nullptr || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr)
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    const xcb_atom_t netWmState = Atom(connection, "_NET_WM_STATE");
    const xcb_atom_t skipTaskbar = Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
    if (netWmState == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE)
        return;

    std::vector<xcb_atom_t> states = WindowStates(connection, id, netWmState);
    if (std::find(states.begin(), states.end(), skipTaskbar) == states.end()) {
        states.push_back(skipTaskbar);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, netWmState, XCB_ATOM_ATOM, 32,
                            static_cast<std::uint32_t>(states.size()), states.data());
    }
    // Sends the request at once rather than leaving it in xcb's buffer until the next flush, so
    // the state is in place before the window is mapped.
    xcb_flush(connection);
}

#else

void SetSkipTaskbar(QWidget*) {}

#endif

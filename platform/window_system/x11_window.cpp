// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "x11_window.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include "qt_internals.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

xcb_connection_t* Connection()
{
    // The offscreen platform offers the same interface, without a display.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 && QGuiApplication::platformName() == QLatin1String("xcb") ? x11->connection() : nullptr;
}

xcb_window_t Root(xcb_connection_t* c)
{
    return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
}

// The atoms (or windows) a property of a window holds.
std::vector<xcb_atom_t> PropertyAtoms(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    std::vector<xcb_atom_t> atoms;
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 1024), nullptr);
    if (reply && reply->format == 32 && reply->type == type) {
        const auto* held = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        atoms.assign(held, held + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return atoms;
}

bool IsPropertyNotify(const QByteArray& eventType, void* message)
{
    return eventType == "xcb_generic_event_t"
        && (static_cast<const xcb_generic_event_t*>(message)->response_type & 0x7f) == XCB_PROPERTY_NOTIFY;
}

} // namespace

void KeepOffTaskBar(QWidget& window)
{
    xcb_connection_t* c = Connection();
    if (!c || window.isVisible())
        return;
    const auto id = xcb_window_t(window.winId());
    const xcb_atom_t state = Atom(c, "_NET_WM_STATE");

    // Qt merges its own states into this property when it maps the window.
    std::vector<xcb_atom_t> atoms = PropertyAtoms(c, id, state, XCB_ATOM_ATOM);
    for (const char* name : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
        const xcb_atom_t skip = Atom(c, name);
        if (std::find(atoms.begin(), atoms.end(), skip) == atoms.end())
            atoms.push_back(skip);
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32, std::uint32_t(atoms.size()),
                        atoms.data());
    xcb_flush(c);
}

void NoFocusOnMap(QWidget& window, bool noFocus)
{
    // Qt's xcb platform then gives the window a zero user time as it maps
    // it, the sign that it is not to be focused; else the time of the
    // latest event.
    window.winId();
    if (QWindow* handle = window.windowHandle())
        qt_internals::ShowWithoutActivating(*handle, noFocus);
}

void IconicOnMap(QWidget& window, bool iconic)
{
    xcb_connection_t* c = Connection();
    if (!c || window.isVisible())
        return;
    const auto id = xcb_window_t(window.winId());
    // flags, input, initial_state, icon_pixmap, icon_window, icon_x,
    // icon_y, icon_mask, window_group: the other fields are kept.
    std::uint32_t hints[9] = {};
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, 9), nullptr);
    if (reply && reply->format == 32)
        std::memcpy(hints, xcb_get_property_value(reply),
                    std::min<std::size_t>(sizeof hints, std::size_t(xcb_get_property_value_length(reply))));
    std::free(reply);
    constexpr std::uint32_t StateHint = 1U << 1;
    constexpr std::uint32_t NormalState = 1;
    constexpr std::uint32_t IconicState = 3;
    hints[0] |= StateHint;
    hints[2] = iconic ? IconicState : NormalState;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, hints);
    xcb_flush(c);
}

void Iconify(QWidget& window)
{
    xcb_connection_t* c = Connection();
    if (!c || !window.testAttribute(Qt::WA_WState_Created))
        return;
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window.winId());
    message.type = Atom(c, "WM_CHANGE_STATE");
    constexpr std::uint32_t IconicState = 3;
    message.data.data32[0] = IconicState;
    xcb_send_event(c, 0, Root(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
}

bool Iconic(QWidget& window)
{
    xcb_connection_t* c = Connection();
    if (!c || !window.testAttribute(Qt::WA_WState_Created))
        return false;
    const xcb_atom_t wmState = Atom(c, "WM_STATE");
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, xcb_window_t(window.winId()), wmState, wmState, 0, 2), nullptr);
    constexpr std::uint32_t IconicState = 3;
    const bool iconic = reply && reply->format == 32 && xcb_get_property_value_length(reply) >= 4
        && *static_cast<const std::uint32_t*>(xcb_get_property_value(reply)) == IconicState;
    std::free(reply);
    return iconic;
}

bool HasKeyboardFocus(QWidget& window)
{
    xcb_connection_t* c = Connection();
    if (!c || !window.testAttribute(Qt::WA_WState_Created))
        return false;
    xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
    const bool focused = reply && reply->focus == xcb_window_t(window.winId());
    std::free(reply);
    return focused;
}

bool WindowManagerNamesActive()
{
    xcb_connection_t* c = Connection();
    if (!c)
        return false;
    const std::vector<xcb_atom_t> supported = PropertyAtoms(c, Root(c), Atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
    return std::find(supported.begin(), supported.end(), Atom(c, "_NET_ACTIVE_WINDOW")) != supported.end();
}

bool NamedActive(QWidget& window)
{
    xcb_connection_t* c = Connection();
    if (!c || !window.testAttribute(Qt::WA_WState_Created))
        return false;
    const std::vector<xcb_atom_t> named = PropertyAtoms(c, Root(c), Atom(c, "_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
    return !named.empty() && named.front() == xcb_window_t(window.winId());
}

bool ActiveWindowNamed(const QByteArray& eventType, void* message)
{
    xcb_connection_t* c = IsPropertyNotify(eventType, message) ? Connection() : nullptr;
    if (!c)
        return false;
    static const xcb_atom_t active = Atom(c, "_NET_ACTIVE_WINDOW");
    const auto* event = static_cast<const xcb_property_notify_event_t*>(message);
    return event->window == Root(c) && event->atom == active;
}

bool FrameExtentsChanged(const QByteArray& eventType, void* message)
{
    xcb_connection_t* c = IsPropertyNotify(eventType, message) ? Connection() : nullptr;
    if (!c)
        return false;
    static const xcb_atom_t extents = Atom(c, "_NET_FRAME_EXTENTS");
    return static_cast<const xcb_property_notify_event_t*>(message)->atom == extents;
}

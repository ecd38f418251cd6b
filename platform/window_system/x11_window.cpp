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
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

namespace {

// A reply of the X server, which xcb leaves to the caller to free.
struct FreeReply {
    // xcb allocates replies with malloc, so they need free and not delete.
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using Owned = std::unique_ptr<Reply, FreeReply>;

template <typename Reply>
Owned<Reply> Own(Reply* reply)
{
    return Owned<Reply>(reply);
}

// The atoms we use, and their names in the same order.
enum class Name {
    NetWmState,
    SkipTaskbar,
    SkipPager,
    ChangeState,
    WmState,
    NetSupported,
    NetActiveWindow,
    FrameExtents
};
// Atom uses a Name's value as the index into this array, so a new name must be added at the same
// place in both lists.
constexpr const char* AtomNames[] = {
    "_NET_WM_STATE",  "_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER", "WM_CHANGE_STATE", "WM_STATE",
    "_NET_SUPPORTED", "_NET_ACTIVE_WINDOW",         "_NET_FRAME_EXTENTS",
};
constexpr std::size_t AtomCount = std::size(AtomNames);
// Catches a name added to one list only, provided FrameExtents stays the last enumerator; it
// cannot see a wrong order.
static_assert(std::size_t(Name::FrameExtents) + 1 == AtomCount);

// An atom stands for its name as long as the X server runs: all of them
// are asked for at once, in one round trip, the first time one is needed
// on a connection.
xcb_atom_t Atom(xcb_connection_t* c, Name name)
{
    // The atoms of one connection are remembered at a time; a call with another connection asks
    // for all of them again.
    static xcb_connection_t* knownFor = nullptr;
    static std::array<xcb_atom_t, AtomCount> known{};
    if (knownFor != c) {
        std::array<xcb_intern_atom_cookie_t, AtomCount> asked{};
        for (std::size_t i = 0; i < AtomCount; ++i)
            asked[i] = xcb_intern_atom(c, 0, std::uint16_t(std::strlen(AtomNames[i])), AtomNames[i]);
        // Waiting starts only after the loop above has sent every request; joining the two loops
        // would cost one round trip per atom.
        for (std::size_t i = 0; i < AtomCount; ++i) {
            const auto reply = Own(xcb_intern_atom_reply(c, asked[i], nullptr));
            // A failed request is remembered as XCB_ATOM_NONE, like a found atom.
            known[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        }
        knownFor = c;
    }
    return known[std::size_t(name)];
}

xcb_connection_t* Connection()
{
    // The offscreen platform offers the same interface, without a display.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Null on any platform other than xcb. The functions below test for it and then do nothing or
    // answer false.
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
    // The length limit counts 32-bit units, so up to 1024 atoms are read.
    const auto reply = Own(xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 1024), nullptr));
    // A missing property, or one of another type, leaves the list empty, so callers need no
    // separate error case.
    if (reply && reply->format == 32 && reply->type == type) {
        const auto* held = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        // The length is in bytes and each atom takes four: 8 bytes are two atoms.
        atoms.assign(held, held + xcb_get_property_value_length(reply.get()) / 4);
    }
    return atoms;
}

bool IsPropertyNotify(const QByteArray& eventType, void* message)
{
    // The type name is checked before the cast, since the message has this layout only for xcb
    // events. The mask removes the top bit, which marks events sent by another client, so those
    // match too.
    return eventType == "xcb_generic_event_t"
        && (static_cast<const xcb_generic_event_t*>(message)->response_type & 0x7f) == XCB_PROPERTY_NOTIFY;
}

} // namespace

void KeepOffTaskBar(QWidget& window)
{
    xcb_connection_t* c = Connection();
    // Window managers read this property when the window is mapped. Once it is mapped, a change
    // has to be asked of them by message, so a visible window is left alone.
    if (!c || window.isVisible())
        return;
    const auto id = xcb_window_t(window.winId());
    const xcb_atom_t state = Atom(c, Name::NetWmState);

    // Qt merges its own states into this property when it maps the window.
    std::vector<xcb_atom_t> atoms = PropertyAtoms(c, id, state, XCB_ATOM_ATOM);
    for (const Name name : {Name::SkipTaskbar, Name::SkipPager}) {
        const xcb_atom_t skip = Atom(c, name);
        // Repeated calls must not list the same state twice.
        if (std::find(atoms.begin(), atoms.end(), skip) == atoms.end())
            atoms.push_back(skip);
    }
    // Replaces the whole list, which is why the states already there were read first.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32, std::uint32_t(atoms.size()),
                        atoms.data());
    // xcb buffers requests; without the flush this one could wait until something else is sent.
    xcb_flush(c);
}

void NoFocusOnMap(QWidget& window, bool noFocus)
{
    // Qt's xcb platform then gives the window a zero user time as it maps
    // it, the sign that it is not to be focused; else the time of the
    // latest event.
    window.winId();
    // The call to winId() above creates the native window and its handle; a widget never shown
    // could have none before it.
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
    const auto reply =
        Own(xcb_get_property_reply(c, xcb_get_property(c, 0, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, 9), nullptr));
    // A property shorter than nine fields leaves the rest at zero, and the smaller of the two
    // sizes keeps the copy inside the array.
    if (reply && reply->format == 32)
        std::memcpy(hints, xcb_get_property_value(reply.get()),
                    std::min<std::size_t>(sizeof hints, std::size_t(xcb_get_property_value_length(reply.get()))));
    constexpr std::uint32_t StateHint = 1U << 1;
    constexpr std::uint32_t NormalState = 1;
    constexpr std::uint32_t IconicState = 3;
    // This flag tells the window manager that the initial_state field is set; without it the value
    // below would be ignored.
    hints[0] |= StateHint;
    // Normal is written out too, so a call with false undoes an earlier one with true.
    hints[2] = iconic ? IconicState : NormalState;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, hints);
    xcb_flush(c);
}

void Iconify(QWidget& window)
{
    xcb_connection_t* c = Connection();
    // winId() would create a native window for a widget that has none, so such a widget is turned
    // away first.
    if (!c || !window.testAttribute(Qt::WA_WState_Created))
        return;
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window.winId());
    message.type = Atom(c, Name::ChangeState);
    constexpr std::uint32_t IconicState = 3;
    message.data.data32[0] = IconicState;
    // The request goes to the root window under the two substructure masks, which is how it
    // reaches the window manager. The window to iconify is the one named inside the message.
    xcb_send_event(c, 0, Root(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(c);
}

bool Iconic(QWidget& window)
{
    xcb_connection_t* c = Connection();
    if (!c || !window.testAttribute(Qt::WA_WState_Created))
        return false;
    const xcb_atom_t wmState = Atom(c, Name::WmState);
    // The window manager keeps WM_STATE on the windows it manages; its first field is the state.
    // Without the property the reply has format 0 and the answer is false.
    const auto reply = Own(xcb_get_property_reply(
        c, xcb_get_property(c, 0, xcb_window_t(window.winId()), wmState, wmState, 0, 2), nullptr));
    constexpr std::uint32_t IconicState = 3;
    return reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) >= 4
        && *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get())) == IconicState;
}

bool HasKeyboardFocus(QWidget& window)
{
    xcb_connection_t* c = Connection();
    if (!c || !window.testAttribute(Qt::WA_WState_Created))
        return false;
    // Asks the X server itself, at the cost of a round trip, so the answer does not depend on what
    // Qt believes. Only focus on this very X window counts, not on a native child of it.
    const auto reply = Own(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    return reply && reply->focus == xcb_window_t(window.winId());
}

bool WindowManagerNamesActive()
{
    xcb_connection_t* c = Connection();
    if (!c)
        return false;
    // The window manager lists the hints it supports on the root window. If the list is missing,
    // the answer is false.
    const std::vector<xcb_atom_t> supported = PropertyAtoms(c, Root(c), Atom(c, Name::NetSupported), XCB_ATOM_ATOM);
    return std::find(supported.begin(), supported.end(), Atom(c, Name::NetActiveWindow)) != supported.end();
}

bool NamedActive(QWidget& window)
{
    xcb_connection_t* c = Connection();
    if (!c || !window.testAttribute(Qt::WA_WState_Created))
        return false;
    // Window ids are 32-bit values like atoms, so the same reader serves. The property names a
    // single window, hence the first entry, looked at only when there is one.
    const std::vector<xcb_atom_t> named = PropertyAtoms(c, Root(c), Atom(c, Name::NetActiveWindow), XCB_ATOM_WINDOW);
    return !named.empty() && named.front() == xcb_window_t(window.winId());
}

bool ActiveWindowNamed(const QByteArray& eventType, void* message)
{
    // The event type is tested first, so other events cost no connection lookup and the cast below
    // is valid.
    xcb_connection_t* c = IsPropertyNotify(eventType, message) ? Connection() : nullptr;
    if (!c)
        return false;
    const auto* event = static_cast<const xcb_property_notify_event_t*>(message);
    // The window manager keeps this property on the root window, so a change elsewhere does not
    // count.
    return event->window == Root(c) && event->atom == Atom(c, Name::NetActiveWindow);
}

bool FrameExtentsChanged(const QByteArray& eventType, void* message)
{
    xcb_connection_t* c = IsPropertyNotify(eventType, message) ? Connection() : nullptr;
    if (!c)
        return false;
    // The event's window is not compared, so true does not say whose frame changed.
    return static_cast<const xcb_property_notify_event_t*>(message)->atom == Atom(c, Name::FrameExtents);
}

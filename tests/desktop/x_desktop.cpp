// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "x_desktop.h"

#include <QGuiApplication>
#include <QProcess>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace xdesktop {

namespace {

xcb_connection_t* Connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

struct Free {
    void operator()(void* reply) const { std::free(reply); }
};

std::unique_ptr<xcb_get_property_reply_t, Free> Property(XWindow window, const char* name, xcb_atom_t type)
{
    xcb_connection_t* c = Connection();
    auto cookie = xcb_get_property(c, 0, window, Atom(name), type, 0, 4096);
    return std::unique_ptr<xcb_get_property_reply_t, Free>(xcb_get_property_reply(c, cookie, nullptr));
}

template <class T>
std::vector<T> Values(XWindow window, const char* name, xcb_atom_t type)
{
    auto reply = Property(window, name, type);
    if (!reply || reply->format != 32 || reply->type != type)
        return {};
    const auto* data = static_cast<const T*>(xcb_get_property_value(reply.get()));
    return std::vector<T>(data, data + xcb_get_property_value_length(reply.get()) / 4);
}

void AskWindowManager(XWindow window, const char* type, std::uint32_t a, std::uint32_t b = 0,
                      std::uint32_t c = 0)
{
    xcb_client_message_event_t event;
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = Atom(type);
    event.data.data32[0] = a;
    event.data.data32[1] = b;
    event.data.data32[2] = c;
    xcb_send_event(Connection(), 0, Root(),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(Connection());
}

// The source indication of a pager or a task bar: an explicit user action.
constexpr std::uint32_t FromPager = 2;

} // namespace

bool Available()
{
    return Connection() != nullptr;
}

XWindow Root()
{
    return xcb_setup_roots_iterator(xcb_get_setup(Connection())).data->root;
}

XAtom Atom(const char* name)
{
    xcb_connection_t* c = Connection();
    auto cookie = xcb_intern_atom(c, 0, std::uint16_t(std::strlen(name)), name);
    std::unique_ptr<xcb_intern_atom_reply_t, Free> reply(xcb_intern_atom_reply(c, cookie, nullptr));
    return reply ? reply->atom : XAtom(XCB_ATOM_NONE);
}

QString Utf8Property(XWindow window, const char* name)
{
    auto reply = Property(window, name, Atom("UTF8_STRING"));
    if (!reply || reply->format != 8)
        return {};
    return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply.get())),
                             xcb_get_property_value_length(reply.get()));
}

std::vector<XAtom> AtomsProperty(XWindow window, const char* name)
{
    return Values<XAtom>(window, name, XCB_ATOM_ATOM);
}

std::vector<XWindow> WindowsProperty(XWindow window, const char* name)
{
    return Values<XWindow>(window, name, XCB_ATOM_WINDOW);
}

std::vector<std::uint32_t> CardinalsProperty(XWindow window, const char* name)
{
    return Values<std::uint32_t>(window, name, XCB_ATOM_CARDINAL);
}

bool HasAtom(XWindow window, const char* property, const char* atom)
{
    const XAtom wanted = Atom(atom);
    for (XAtom held : AtomsProperty(window, property))
        if (held == wanted)
            return true;
    return false;
}

std::vector<XWindow> ClientList()
{
    return WindowsProperty(Root(), "_NET_CLIENT_LIST");
}

std::vector<XWindow> StackingOrder()
{
    return WindowsProperty(Root(), "_NET_CLIENT_LIST_STACKING");
}

XWindow ActiveWindow()
{
    const std::vector<XWindow> active = WindowsProperty(Root(), "_NET_ACTIVE_WINDOW");
    return active.empty() ? XWindow(XCB_WINDOW_NONE) : active.front();
}

bool Iconic(XWindow window)
{
    const XAtom wmState = Atom("WM_STATE");
    const std::vector<std::uint32_t> state = Values<std::uint32_t>(window, "WM_STATE", wmState);
    return !state.empty() && state.front() == 3;
}

bool Viewable(XWindow window)
{
    xcb_connection_t* c = Connection();
    std::unique_ptr<xcb_get_window_attributes_reply_t, Free> reply(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

QSize ClientSize(XWindow window)
{
    xcb_connection_t* c = Connection();
    std::unique_ptr<xcb_get_geometry_reply_t, Free> reply(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    return reply ? QSize(reply->width, reply->height) : QSize();
}

QRect ClientGeometry(XWindow window)
{
    xcb_connection_t* c = Connection();
    std::unique_ptr<xcb_translate_coordinates_reply_t, Free> at(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, Root(), 0, 0), nullptr));
    if (!at)
        return {};
    return QRect(QPoint(at->dst_x, at->dst_y), ClientSize(window));
}

QRect FrameGeometry(XWindow window)
{
    const std::vector<std::uint32_t> extents = CardinalsProperty(window, "_NET_FRAME_EXTENTS");
    if (extents.size() != 4)
        return {};
    const int left = int(extents[0]), right = int(extents[1]), top = int(extents[2]), bottom = int(extents[3]);
    return ClientGeometry(window).adjusted(-left, -top, right, bottom);
}

std::vector<XWindow> WindowsOf(std::int64_t pid)
{
    std::vector<XWindow> windows;
    for (XWindow window : ClientList()) {
        const std::vector<std::uint32_t> owner = CardinalsProperty(window, "_NET_WM_PID");
        if (!owner.empty() && owner.front() == pid)
            windows.push_back(window);
    }
    return windows;
}

std::vector<XWindow> TaskBarEntries(std::int64_t pid)
{
    std::vector<XWindow> entries;
    for (XWindow window : WindowsOf(pid)) {
        if (HasAtom(window, "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR"))
            continue;
        if (!WindowsProperty(window, "WM_TRANSIENT_FOR").empty())
            continue;
        const std::vector<XAtom> types = AtomsProperty(window, "_NET_WM_WINDOW_TYPE");
        if (!types.empty() && types.front() != Atom("_NET_WM_WINDOW_TYPE_NORMAL"))
            continue;
        entries.push_back(window);
    }
    return entries;
}

void Activate(XWindow window)
{
    AskWindowManager(window, "_NET_ACTIVE_WINDOW", FromPager, XCB_CURRENT_TIME);
}

void Minimize(XWindow window)
{
    constexpr std::uint32_t IconicState = 3;
    AskWindowManager(window, "WM_CHANGE_STATE", IconicState);
}

void Close(XWindow window)
{
    AskWindowManager(window, "_NET_CLOSE_WINDOW", XCB_CURRENT_TIME, FromPager);
}

void Move(XWindow window, QPoint frameAt)
{
    constexpr std::uint32_t NorthWest = 1, WithX = 1 << 8, WithY = 1 << 9, Source = FromPager << 12;
    AskWindowManager(window, "_NET_MOVERESIZE_WINDOW", NorthWest | WithX | WithY | Source,
                     std::uint32_t(frameAt.x()), std::uint32_t(frameAt.y()));
}

bool TypeKeys(const QStringList& keys)
{
    return QProcess::execute(QStringLiteral("xdotool"), QStringList{QStringLiteral("key")} + keys) == 0;
}

} // namespace xdesktop

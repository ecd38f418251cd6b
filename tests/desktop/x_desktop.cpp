// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "x_desktop.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTest>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace xdesktop {

namespace {

// The test's own connection to the X server at $DISPLAY, apart from the
// one of the Qt application under test: what it reads is what the server
// holds, not what the application believes, and it reaches the server
// whatever platform the application runs on. Null when no server answers.
struct Display {
    Display()
    {
        int screen = 0;
        // The display string may name a screen, as ":0.1" does, and its number lands in screen;
        // ":0" leaves it at 0.
        Connection = xcb_connect(nullptr, &screen);
        // xcb_connect() never returns null: a failed connection is an object too, and has to be
        // released with xcb_disconnect(). Setting the pointer to null is what Available() and the
        // destructor go by.
        if (xcb_connection_has_error(Connection) != 0) {
            xcb_disconnect(Connection);
            Connection = nullptr;
            return;
        }
        auto screens = xcb_setup_roots_iterator(xcb_get_setup(Connection));
        // Steps to the chosen screen: 0 takes the first root as it is, 1 takes one step.
        for (; screens.rem > 0 && screen > 0; --screen)
            xcb_screen_next(&screens);
        Root = screens.data->root;
    }
    ~Display()
    {
        if (Connection)
            xcb_disconnect(Connection);
    }
    // A copy would close the same connection a second time.
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    xcb_connection_t* Connection = nullptr;
    xcb_window_t Root = XCB_WINDOW_NONE;
};

// Connects at the first call and keeps the result until the process ends. A failure is kept as
// well, and a $DISPLAY changed later has no effect.
const Display& TheDisplay()
{
    static const Display display;
    return display;
}

xcb_connection_t* Connection()
{
    return TheDisplay().Connection;
}

// xcb hands out replies and events allocated with malloc, which the caller has to free.
struct Free {
    void operator()(void* reply) const { std::free(reply); }
};

// Reads without deleting. The length counts 32-bit units, so 4096 means at most 16384 bytes, and a
// longer property is cut there. The result is null when the request fails, for example because the
// window is gone; the error itself is dropped. A missing property still gives a reply, with format
// 0, and one of another type gives a reply with its real type and no value, so callers check the
// format before they use the data.
std::unique_ptr<xcb_get_property_reply_t, Free> Property(XWindow window, const char* name, xcb_atom_t type)
{
    xcb_connection_t* c = Connection();
    auto cookie = xcb_get_property(c, 0, window, Atom(name), type, 0, 4096);
    return std::unique_ptr<xcb_get_property_reply_t, Free>(xcb_get_property_reply(c, cookie, nullptr));
}

// T has to be 32 bits wide. The value length is in bytes, so 12 bytes make three values. A failed
// request, a missing property and one of another type or format all come back as an empty vector.
template <class T>
std::vector<T> Values(XWindow window, const char* name, xcb_atom_t type)
{
    auto reply = Property(window, name, type);
    if (!reply || reply->format != 32 || reply->type != type)
        return {};
    const auto* data = static_cast<const T*>(xcb_get_property_value(reply.get()));
    return std::vector<T>(data, data + xcb_get_property_value_length(reply.get()) / 4);
}

// A 32-bit client message about a window, as both the window manager's
// requests and the ping to a program are made.
xcb_client_message_event_t ClientMessage(XWindow window, const char* type, std::uint32_t a, std::uint32_t b = 0,
                                         std::uint32_t c = 0)
{
    xcb_client_message_event_t event;
    // The data fields not set below, and the padding, go out as zeros.
    std::memset(&event, 0, sizeof event);
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = Atom(type);
    event.data.data32[0] = a;
    event.data.data32[1] = b;
    event.data.data32[2] = c;
    return event;
}

// The event goes to the root window, with the mask that reaches the client managing the root's
// children, while event.window names the window meant. Nothing comes back: the window manager acts
// later or not at all, so a caller has to wait for the effect it wants to see.
void AskWindowManager(XWindow window, const char* type, std::uint32_t a, std::uint32_t b = 0, std::uint32_t c = 0)
{
    const xcb_client_message_event_t event = ClientMessage(window, type, a, b, c);
    xcb_send_event(Connection(), 0, Root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    // Without the flush the request could stay in xcb's output buffer while the test waits for its
    // effect.
    xcb_flush(Connection());
}

// The source indication of a pager or a task bar: an explicit user action.
constexpr std::uint32_t FromPager = 2;

} // namespace

// The functions that talk to the X server use the connection without testing it, so this has to be
// true before they are called.
bool Available()
{
    return Connection() != nullptr;
}

bool InWaylandSession()
{
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && qgetenv("XDG_SESSION_TYPE") == "wayland";
}

XWindow Root()
{
    return TheDisplay().Root;
}

XAtom Atom(const char* name)
{
    xcb_connection_t* c = Connection();
    // The 0 asks the server to create a name it does not know yet, so NONE means that the request
    // failed, not that the atom is new. Each call is a round trip to the server.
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

QStringList StringsProperty(XWindow window, const char* name)
{
    // Latin-1 strings, each ended by a NUL.
    auto reply = Property(window, name, XCB_ATOM_STRING);
    if (!reply || reply->format != 8)
        return {};
    const QString all = QString::fromLatin1(static_cast<const char*>(xcb_get_property_value(reply.get())),
                                            xcb_get_property_value_length(reply.get()));
    // "app", NUL, "App", NUL splits into "app", "App" and an empty string, and the last is
    // dropped. An empty value splits into one empty string and so ends as an empty list.
    QStringList strings = all.split(QChar(0));
    if (!strings.isEmpty() && strings.back().isEmpty())
        strings.removeLast();
    return strings;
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

// The order is read anew at each call, so two places that are compared come from two readings, and
// the stack may change in between.
std::size_t StackPlace(XWindow window)
{
    const std::vector<XWindow> order = StackingOrder();
    return std::size_t(std::find(order.begin(), order.end(), window) - order.begin());
}

XWindow ActiveWindow()
{
    const std::vector<XWindow> active = WindowsProperty(Root(), "_NET_ACTIVE_WINDOW");
    return active.empty() ? XWindow(XCB_WINDOW_NONE) : active.front();
}

bool HasInputFocus(XWindow window)
{
    xcb_connection_t* c = Connection();
    std::unique_ptr<xcb_get_input_focus_reply_t, Free> focus(
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    // NONE and POINTER_ROOT are special focus values, not windows that could be asked for a
    // parent, so the walk ends at them. It ends before the root too: asking about the root window
    // itself gives false.
    XWindow at = focus ? focus->focus : XWindow(XCB_WINDOW_NONE);
    // From the focused window up through its parents.
    while (at != XCB_WINDOW_NONE && at != XCB_INPUT_FOCUS_POINTER_ROOT && at != Root()) {
        if (at == window)
            return true;
        // A window destroyed during the walk gives no reply, which ends it with false.
        std::unique_ptr<xcb_query_tree_reply_t, Free> tree(xcb_query_tree_reply(c, xcb_query_tree(c, at), nullptr));
        at = tree ? tree->parent : XWindow(XCB_WINDOW_NONE);
    }
    return false;
}

bool NumLockOn()
{
    xcb_connection_t* c = Connection();
    std::unique_ptr<xcb_query_pointer_reply_t, Free> pointer(
        xcb_query_pointer_reply(c, xcb_query_pointer(c, Root()), nullptr));
    // The keyboard's modifier state, locks included, comes with the
    // pointer's; Num Lock is Mod2 in the X keymaps.
    return pointer && (pointer->mask & XCB_MOD_MASK_2) != 0;
}

// Both are asked because the window manager's property and the server's focus change at different
// moments. The test for NONE comes first and spares the queries while there is no window yet.
bool TakesKeys(XWindow window)
{
    return window != XCB_WINDOW_NONE && ActiveWindow() == window && HasInputFocus(window);
}

bool WaitHeld(const std::function<bool()>& holds, int heldMs)
{
    QElapsedTimer heldFor; // since when holds() has been true
    // The condition is looked at repeatedly while Qt's events are processed, and a change that
    // comes and goes between two looks is not seen. One false look starts the count again: with
    // heldMs 100, true at 0 ms, false at 60 and true from 80 on succeeds at 180 at the earliest.
    // With heldMs 0 the first true look is enough.
    return QTest::qWaitFor(
        [&] {
            if (!holds()) {
                heldFor.invalidate();
                return false;
            }
            if (!heldFor.isValid())
                heldFor.start();
            return heldFor.elapsed() >= heldMs;
        },
        ActiveBoundMs);
}

bool WaitTakesKeys(const std::function<XWindow()>& find)
{
    // Kept outside the lambda so that the ping goes to the window found at the last look. find()
    // runs at every look, as the window may not exist at first. The ping has its own time limit,
    // which comes on top of the wait before it.
    XWindow window = XCB_WINDOW_NONE;
    const auto takesKeys = [&] {
        window = find();
        return TakesKeys(window);
    };
    return WaitHeld(takesKeys) && CaughtUp(window);
}

bool CaughtUp(XWindow window)
{
    // A connection of its own listens on the root window for the answer,
    // so that the shared one does not fill up with events. Qt sends the
    // answer to the window manager and to those listening for changes to
    // the root window itself (not to its children).
    struct Disconnect {
        void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
    };
    std::unique_ptr<xcb_connection_t, Disconnect> c(xcb_connect(nullptr, nullptr));
    if (xcb_connection_has_error(c.get()) != 0)
        return false;
    // Event masks are held per client, so this selection leaves the window manager's own on the
    // root window alone. It has to come before the ping, or a quick answer could be missed.
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(c.get(), Root(), XCB_CW_EVENT_MASK, &mask);

    // The time stamp tells this ping's answer from those to the window
    // manager's own pings, which come back to the root window too.
    static std::uint32_t pings = 0;
    const std::uint32_t stamp = ++pings;
    // The data holds the protocol atom, the stamp and the pinged window. The program sends the
    // same data back with the event's window changed to the root, which is what the check below
    // looks for.
    const xcb_client_message_event_t ping = ClientMessage(window, "WM_PROTOCOLS", Atom("_NET_WM_PING"), stamp, window);
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    xcb_send_event(c.get(), 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ping));
    xcb_flush(c.get());

    // Qt's events go on meanwhile: the program may be this very process.
    bool answered = false;
    const bool caughtUp = QTest::qWaitFor(
        [&] {
            // Polling does not block, so each look empties the queue and returns to Qt's event
            // loop.
            while (std::unique_ptr<xcb_generic_event_t, Free> event{xcb_poll_for_event(c.get())}) {
                // The top bit marks an event made by a client with SendEvent, as the answer is: it
                // arrives as 161 and is 33, a client message, once the bit is masked off.
                if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
                    continue;
                const auto* answer = reinterpret_cast<const xcb_client_message_event_t*>(event.get());
                // Once true it stays true, whatever other events follow in the queue.
                answered = answered
                    || (answer->window == Root() && answer->data.data32[0] == ping.data.data32[0]
                        && answer->data.data32[1] == stamp && answer->data.data32[2] == window);
            }
            return answered;
        },
        10000);
    if (!caughtUp)
        qWarning("window 0x%x: its program did not answer a ping", window);
    return caughtUp;
}

bool Iconic(XWindow window)
{
    const XAtom wmState = Atom("WM_STATE");
    // The property's type is the WM_STATE atom itself, not CARDINAL, so CardinalsProperty() would
    // find nothing. The first value is the state.
    const std::vector<std::uint32_t> state = Values<std::uint32_t>(window, "WM_STATE", wmState);
    return !state.empty() && state.front() == 3;
}

bool Viewable(XWindow window)
{
    xcb_connection_t* c = Connection();
    std::unique_ptr<xcb_get_window_attributes_reply_t, Free> reply(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    // Viewable means that the window and all its ancestors are mapped; a window wholly covered by
    // others still counts.
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

QSize ClientSize(XWindow window)
{
    xcb_connection_t* c = Connection();
    std::unique_ptr<xcb_get_geometry_reply_t, Free> reply(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    // QSize() is invalid (-1 by -1), which tells a window that is gone from a small one.
    return reply ? QSize(reply->width, reply->height) : QSize();
}

QRect ClientGeometry(XWindow window)
{
    xcb_connection_t* c = Connection();
    // The window's own origin is translated to the root, because xcb_get_geometry() gives a
    // position relative to the parent, which may be the window manager's frame. Position and size
    // come from separate requests.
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
    // The property's order is left, right, top, bottom, but adjusted() takes left, top, right,
    // bottom. A client area of 800x600 at 100,130 with extents 1, 1, 30, 1 gives a frame of
    // 802x631 at 99,100.
    return ClientGeometry(window).adjusted(-left, -top, right, bottom);
}

QImage ClientImage(XWindow window)
{
    const QSize size = ClientSize(window);
    xcb_connection_t* c = Connection();
    std::unique_ptr<xcb_get_image_reply_t, Free> reply(
        xcb_get_image_reply(c,
                            xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, std::uint16_t(size.width()),
                                          std::uint16_t(size.height()), ~0U),
                            nullptr));
    // 24 or 32 bits of depth, held as 32-bit pixels 0xAARRGGBB: what Qt
    // draws into on every X server the tests run on.
    const qsizetype bytes = qsizetype(size.width()) * size.height() * 4;
    // The length has to match exactly, as the copy below relies on it: 200x100 pixels are 80000
    // bytes. The server refuses the image of a window that is not viewable, which leaves no reply.
    if (!reply || (reply->depth != 24 && reply->depth != 32) || xcb_get_image_data_length(reply.get()) != bytes)
        return {};
    // RGB32 ignores the top byte, which carries no meaning at depth 24. Its rows of 32-bit pixels
    // need no padding, so a single copy fills the image.
    QImage image(size, QImage::Format_RGB32);
    std::memcpy(image.bits(), xcb_get_image_data(reply.get()), std::size_t(bytes));
    return image;
}

std::vector<XWindow> WindowsOf(std::int64_t pid)
{
    std::vector<XWindow> windows;
    for (XWindow window : ClientList()) {
        // A window whose program has not set the property belongs to no process here and is left
        // out.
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
        // The types stand in order of preference, so the first decides. A window without the
        // property counts as normal.
        const std::vector<XAtom> types = AtomsProperty(window, "_NET_WM_WINDOW_TYPE");
        if (!types.empty() && types.front() != Atom("_NET_WM_WINDOW_TYPE_NORMAL"))
            continue;
        entries.push_back(window);
    }
    return entries;
}

QSize ScreenSize()
{
    xcb_connection_t* c = Connection();
    // The root window spans all monitors together.
    std::unique_ptr<xcb_get_geometry_reply_t, Free> reply(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, Root()), nullptr));
    return reply ? QSize(reply->width, reply->height) : QSize();
}

QRect WorkArea()
{
    const std::vector<std::uint32_t> areas = CardinalsProperty(Root(), "_NET_WORKAREA");
    const std::vector<std::uint32_t> current = CardinalsProperty(Root(), "_NET_CURRENT_DESKTOP");
    // Each desktop has four numbers: desktop 2 starts at index 8, and the list must hold at least
    // 12. Without a current desktop the first one is used.
    const std::size_t at = 4 * (current.empty() ? 0 : current.front());
    if (areas.size() < at + 4)
        return {};
    return QRect(int(areas[at]), int(areas[at + 1]), int(areas[at + 2]), int(areas[at + 3]));
}

// Works out the strip and its reservation, then makes the window, sets its properties and maps it
// last, so that the window manager finds the type and the strut when it starts to manage the
// panel. The work area changes only some time after the constructor returns.
Panel::Panel(Edge edge, int thickness)
{
    xcb_connection_t* c = Connection();
    const QSize screen = ScreenSize();
    const int width = screen.width(), height = screen.height();
    QRect strip;
    // _NET_WM_STRUT_PARTIAL: left, right, top, bottom, then the start and
    // end of each strip along its edge.
    std::uint32_t strut[12] = {};
    switch (edge) {
    case Left:
        strip = QRect(0, 0, thickness, height);
        strut[0] = std::uint32_t(thickness);
        strut[5] = std::uint32_t(height - 1);
        break;
    case Right:
        strip = QRect(width - thickness, 0, thickness, height);
        strut[1] = std::uint32_t(thickness);
        strut[7] = std::uint32_t(height - 1);
        break;
    case Top:
        strip = QRect(0, 0, width, thickness);
        strut[2] = std::uint32_t(thickness);
        strut[9] = std::uint32_t(width - 1);
        break;
    // On a 1920x1080 screen a thickness of 40 gives a strip of 1920x40 at 0,1040, with strut[3] =
    // 40 and strut[11] = 1919. The ends are inclusive, hence the - 1, and the starts stay 0.
    case Bottom:
        strip = QRect(0, height - thickness, width, thickness);
        strut[3] = std::uint32_t(thickness);
        strut[11] = std::uint32_t(width - 1);
        break;
    }
    Window = xcb_generate_id(c);
    // No attributes are given, so override-redirect stays off and the window manager gets to
    // manage the window.
    xcb_create_window(c, XCB_COPY_FROM_PARENT, Window, Root(), std::int16_t(strip.x()), std::int16_t(strip.y()),
                      std::uint16_t(strip.width()), std::uint16_t(strip.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t dock = Atom("_NET_WM_WINDOW_TYPE_DOCK");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, Window, Atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &dock);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, Window, Atom("_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL, 32, 12,
                        strut);
    // The older form of the property is just the first four numbers of the same array.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, Window, Atom("_NET_WM_STRUT"), XCB_ATOM_CARDINAL, 32, 4, strut);
    xcb_map_window(c, Window);
    xcb_flush(c);
}

Panel::~Panel()
{
    xcb_destroy_window(Connection(), Window);
    // Sends the request at once; otherwise the panel could keep its strip until something else
    // flushes the connection.
    xcb_flush(Connection());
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
    // Here the time comes before the source, the reverse of _NET_ACTIVE_WINDOW.
    AskWindowManager(window, "_NET_CLOSE_WINDOW", XCB_CURRENT_TIME, FromPager);
}

void Move(XWindow window, QPoint frameAt)
{
    // The low byte is the gravity, bits 8 and 9 say that x and y are given, and the source starts
    // at bit 12: together 0x2301. The bits for width and height are left out, so the size stays.
    // With north-west gravity the point is the frame's top left corner, not the client area's.
    constexpr std::uint32_t NorthWest = 1, WithX = 1 << 8, WithY = 1 << 9, Source = FromPager << 12;
    AskWindowManager(window, "_NET_MOVERESIZE_WINDOW", NorthWest | WithX | WithY | Source, std::uint32_t(frameAt.x()),
                     std::uint32_t(frameAt.y()));
}

bool TypeXKeys(const QStringList& keys)
{
    // Runs "xdotool key Tab Return" for the keys Tab and Return, and blocks until it ends. A
    // program that cannot be started gives a negative code and so false. True means that xdotool
    // succeeded, not that the window has handled the keys yet.
    return QProcess::execute(QStringLiteral("xdotool"), QStringList{QStringLiteral("key")} + keys) == 0;
}

bool PressXKeys(const QStringList& keys)
{
    // The keys stay down in the X server after xdotool has ended, so each press needs its
    // ReleaseXKeys(), or later typing meets keys still held.
    return QProcess::execute(QStringLiteral("xdotool"), QStringList{QStringLiteral("keydown")} + keys) == 0;
}

bool ReleaseXKeys(const QStringList& keys)
{
    return QProcess::execute(QStringLiteral("xdotool"), QStringList{QStringLiteral("keyup")} + keys) == 0;
}

} // namespace xdesktop

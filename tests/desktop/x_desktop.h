// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The desktop as a window manager and a task bar see it: X properties read
// straight from the X server, and requests sent to the window manager as a
// pager or a task bar sends them. They go through a connection of the
// test's own to the X server at $DISPLAY, not through the application's.
#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

using XWindow = std::uint32_t;
using XAtom = std::uint32_t;

namespace xdesktop {

// False when the test does not run on an X server.
bool Available();
// The test runs in a Wayland session (WAYLAND_DISPLAY set, XDG_SESSION_TYPE
// wayland), its X server the compositor's Xwayland: keys typed through the
// X server (XTEST) go straight to the X programs there, and never reach the
// compositor's own shortcuts, as Alt+F4.
bool InWaylandSession();

XWindow Root();
XAtom Atom(const char* name);

// A property of a window, or of the root window.
QString Utf8Property(XWindow window, const char* name);        // _NET_WM_NAME
QStringList StringsProperty(XWindow window, const char* name); // WM_CLASS
std::vector<XAtom> AtomsProperty(XWindow window, const char* name);
std::vector<XWindow> WindowsProperty(XWindow window, const char* name);
std::vector<std::uint32_t> CardinalsProperty(XWindow window, const char* name);
bool HasAtom(XWindow window, const char* property, const char* atom);

// What the window manager holds.
std::vector<XWindow> ClientList();    // _NET_CLIENT_LIST
std::vector<XWindow> StackingOrder(); // bottom to top
XWindow ActiveWindow();               // _NET_ACTIVE_WINDOW
// The window's place in StackingOrder (its size when not there): a window
// above another has the greater place.
std::size_t StackPlace(XWindow window);
// The X input focus is on the window or inside it: keys typed now go there,
// whichever window the window manager names the active one.
bool HasInputFocus(XWindow window);
// The keyboard's Num Lock is on: the keypad types digits and the point.
bool NumLockOn();
// The window is the active one and has the keyboard: keys typed now go to
// it.
bool TakesKeys(XWindow window);
// How long a window must have been seen active, with the X input focus, at
// every look before a test takes its next step: the window manager may
// focus a window as it maps it before the program's own request for it has
// come through, and Qt keeps a window active for a moment after the focus
// has left it, in case it comes straight back; a key typed in between would
// meet the change half-way.
constexpr int HeldMs = 100;
// The longest wait for a window to become active and stay so: mutter, which
// composites in software on its main thread, leaves a new window unmanaged
// for up to half a minute while every core is busy.
constexpr int ActiveBoundMs = 30000;
// Waits, ActiveBoundMs at most, until holds() has been true at every look
// for heldMs (0: true once).
bool WaitHeld(const std::function<bool()>& holds, int heldMs = HeldMs);
// Waits until the window found takes the keys and has kept them for
// HeldMs (WaitHeld), and its program has caught up: the window manager may
// focus a window it maps before the program's own request to activate it
// is sent, and that request, late on a busy machine, would take the keys
// back from the window a test activates next.
bool WaitTakesKeys(const std::function<XWindow()>& find);
// Pings the window's program as a window manager does (_NET_WM_PING) and
// waits, 10 s at most, for its answer: the program answers from its event
// loop, in turn with what it was sent before, so what it did about those
// (a request to the window manager, say) has been sent by then.
bool CaughtUp(XWindow window);
bool Iconic(XWindow window);   // WM_STATE is IconicState
bool Viewable(XWindow window); // mapped and visible
QSize ClientSize(XWindow window);
// The client area on the screen, and the frame around it as the window
// manager states it (_NET_FRAME_EXTENTS): the window's outer bounds.
QRect ClientGeometry(XWindow window);
QRect FrameGeometry(XWindow window);
// What the window shows, its client area as the X server holds it; null
// when the server cannot give it.
QImage ClientImage(XWindow window);
// The managed windows of a process, by _NET_WM_PID.
std::vector<XWindow> WindowsOf(std::int64_t pid);
// Those a task bar or a window switcher lists: not skipped, not transient,
// of the normal type.
std::vector<XWindow> TaskBarEntries(std::int64_t pid);

// The screen, and the part of it the window manager leaves to windows, the
// panels' strips taken off (_NET_WORKAREA of the current desktop).
QSize ScreenSize();
QRect WorkArea();

// A panel along one edge of the screen, as a desktop's own panel is: a dock
// window reserving a strip of the given thickness (_NET_WM_STRUT_PARTIAL),
// mapped as it is made and destroyed with the object. The window manager
// takes the strip off its work area once it has managed the panel.
class Panel {
public:
    enum Edge { Left, Right, Top, Bottom };
    Panel(Edge edge, int thickness);
    ~Panel();
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

private:
    XWindow Window;
};

// Requests to the window manager, with the source of a pager or a task bar
// (a user's action): activate (and restore), minimise, close.
void Activate(XWindow window);
void Minimize(XWindow window);
void Close(XWindow window);
// Moves the window's frame, as a pager does.
void Move(XWindow window, QPoint frameAt);

// Types keys through the X server's keyboard, as a user would, to the
// window that has the input focus ("Tab", "Return", "a").
bool TypeXKeys(const QStringList& keys);
// Presses the keys without releasing them, or releases them.
bool PressXKeys(const QStringList& keys);
bool ReleaseXKeys(const QStringList& keys);

} // namespace xdesktop

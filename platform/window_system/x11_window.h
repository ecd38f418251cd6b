// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What Qt offers no call for on an X11 desktop.
#pragma once

class QByteArray;
class QWidget;

// Keeps a top-level window out of the task bar, the pager and the window
// switcher: the program has one entry there, its main window. Call it
// before each showing, as the window manager drops the hint when the window
// is hidden. Does nothing off X11.
void KeepOffTaskBar(QWidget& window);

// Asks the window manager not to focus the window when it maps it at its
// next showing (a zero _NET_WM_USER_TIME), or lets it do as it likes. Qt
// reads the wish of its window at each mapping.
void NoFocusOnMap(QWidget& window, bool noFocus);

// Asks the window manager to map the window minimised at its next showing,
// or not (the initial state of WM_HINTS). A window withdrawn while
// minimised would otherwise come back open: Qt sets that state only when
// the program itself minimises a hidden window. Does nothing off X11.
void IconicOnMap(QWidget& window, bool iconic);

// Asks the window manager to minimise the window (WM_CHANGE_STATE), as Qt
// does when its own idea of the window's state changes; this asks it even
// while Qt still holds the window minimised. Does nothing off X11.
void Iconify(QWidget& window);

// True when the window manager holds the window iconic (WM_STATE), as it
// does from the moment it starts minimising it, before the program hears
// of it. False off X11.
bool Iconic(QWidget& window);

// True when the X server's keyboard focus is in the window. False off X11.
bool HasKeyboardFocus(QWidget& window);

// True when the window manager names the active window on the desktop
// (_NET_ACTIVE_WINDOW on the root window): it does so once it has handed
// the focus over. False off X11, or without a window manager.
bool WindowManagerNamesActive();

// True when the window manager names the window as the active one.
bool NamedActive(QWidget& window);

// True when a native event of the window system tells that the window
// manager has named another window active (or none).
bool ActiveWindowNamed(const QByteArray& eventType, void* message);

// True when a native event of the window system tells that the window
// manager has set or changed the frame it draws around one of our windows
// (_NET_FRAME_EXTENTS). Qt reads the new frame when next asked, but tells
// the widget nothing.
bool FrameExtentsChanged(const QByteArray& eventType, void* message);

// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What Qt offers no call for on an X11 desktop.
#pragma once

class QWidget;

// Keeps a top-level window out of the task bar, the pager and the window
// switcher: the program has one entry there, its main window. Call it
// before each showing, as the window manager drops the hint when the window
// is hidden. Does nothing off X11.
void KeepOffTaskBar(QWidget& window);

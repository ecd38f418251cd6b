// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Key sequences written as text, for test tables. Tokens are separated by
// spaces; a named key is one of the names below, anything else types its
// characters one by one on the main keyboard. A token with two letters in a
// row must be a name: an unknown one stops the test run ("Entre", "kp+",
// "12Enter"); letters to type go one to a token ("x y z"). A name may carry
// modifiers: "Shift+Del", "Alt+Q", "Ctrl+V".
//   "12 KP+ 3 Enter"   12, keypad plus, 3, Enter
//   "1.5 KP."          1.5, then the keypad's point key
// Names: KP0..KP9 KP+ KP- KP* KP/ KP. KPEnter Enter Back Del KPDel Left Right
// Up Down Home End Tab Esc Space.
// "Tab:Name" types Tab until the control of that object name has the focus
// ("Shift+Tab:Name" goes backwards): how many it takes is the window's tab
// order, looked up as the keys go, never counted in a script. No more Tabs
// than the window has controls are typed; a control they do not reach
// fails the test.
//   "Tab:Euro 10 Left" into Euro, 10, then the conversion to francs
#pragma once

#include <QString>

class QWidget;

// Presses and releases each key in turn on the focused control, as Qt key
// events sent straight to it (no window system in between; the desktop
// suite's xdesktop::TypeXKeys goes through the X server), handling the
// events that follow each key as the message loop would.
void TypeQtKeys(const QString& script);

// Presses the keys without releasing them, or releases them.
void PressQtKeys(const QString& script);
void ReleaseQtKeys(const QString& script);

// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The behaviours of Qt's accessibility, and of the screen reader Orca, that
// the screen-reader room relies on beyond what they document, each told
// where the code that relies on it lives, with the tests that catch a
// change in it. Those tests carry the CTest label qt_internals, with the
// window system's (qt_internals.h): an upgrade of Qt or Orca starts by
// running exactly them, `ctest -L qt_internals`, offscreen and on X under
// every window manager. Qt's hold alike on Qt 6.4 (Debian 12) and Qt 6.8
// (Debian 13), whose runs of those tests guard them; Orca's name the
// release they were seen on (43 on Debian 12, 48 on Debian 13).
//
// What the program says (speech.cpp) reaches a screen reader through
// speaker.cpp: Qt's documented announcement event on Qt 6.8 and later, a
// description change of our own making on Qt 6.4. tst_results_heard
// follows what the program decides to say, tst_speech_bus what goes out on
// the accessibility bus (no screen reader there), tst_screen_reader what
// Orca says of it.
//
// The bridge's own connection (speaker.cpp, Qt 6.4 only). Qt's AT-SPI
// bridge talks on a D-Bus connection it names "a11y" (BridgeConnection
// below), and serves each object at /org/a11y/atspi/accessible/ followed by
// QAccessible::uniqueId (ObjectPathPrefix); Qt 6.4's bridge sends a
// DescriptionChanged event with the object where the new description
// belongs, so the message goes out on that connection, to that path, built
// by us, as AT-SPI defines the change (PropertyChange,
// "accessible-description"), while the box's description stays its own.
// Guarded by: tst_speech_bus sent (every row); tst_screen_reader speaks,
// the rows that hear a result ("typical use: 100 F paid with 200 F",
// "Left with the focus in Euro", "keypad: Enter's result", "keypad, then
// the main Enter", "keypad: a second point").
//
// Orca and the change (Qt 6.4, Orca 43). Orca says the words a change of
// the focused object's description carries, and not an empty one, every
// time, the same words twice included; what it reads of the box afterwards
// ("where am I") it asks of the box, not of the change.
// Guarded by: tst_screen_reader speaks (the rows above; "the same result
// twice", "where am I after a result", "a key that writes nothing").
//
// Orca and the announcement (Qt 6.8, Orca 48). Orca says the words of an
// announcement from the program in the focus, every time.
// Guarded by: tst_screen_reader speaks on Orca 48, the same rows.
//
// The box's interface replaced (edit_accessible.cpp). A screen reader
// that is on makes Qt build a QLineEdit's own interface while the line
// edit part of a TEdit is built, and Qt keeps it for the object;
// QAccessible::deleteAccessibleInterface drops it, and the next query asks
// the factories again, ours among them, which takes any line edit that is
// one of our boxes whatever class name Qt gives.
// Guarded by: tst_box_reading (every test reads through our interface),
// tst_screen_reader speaks ("start: the window and the first box" hears
// "0", "Tab into Euro holding 15.24" its last character).
//
// Orca 48's dead objects (tests/desktop/tst_screen_reader.cpp, Reader).
// Orca 48 remembers the objects it found dead by a hash, for up to a
// minute, and a later program's objects may share it: Orca would follow
// none of that program's window and boxes. The test gives each program an
// Orca of its own there.
// Guarded by: tst_screen_reader speaks, on Orca 48 (Debian 13).
#pragma once

#include <QString>
#include <QtGlobal>

// Qt's announcement event came with Qt 6.8; Qt 6.4 has none, and the
// speaker takes the bridge's own connection there. The program's code and
// its tests ask this, never Qt's version.
#define ZELVAR_QT_ANNOUNCES (QT_VERSION >= QT_VERSION_CHECK(6, 8, 0))

#if !ZELVAR_QT_ANNOUNCES
namespace accessibility_internals {

// The name Qt 6.4's bridge gives its connection to the accessibility bus,
// and the path of the objects it serves there.
inline constexpr QLatin1String BridgeConnection("a11y");
inline constexpr QLatin1String ObjectPathPrefix("/org/a11y/atspi/accessible/");

} // namespace accessibility_internals
#endif

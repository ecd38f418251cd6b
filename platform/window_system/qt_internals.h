// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The behaviours of Qt, and of the screen reader Orca, that the platform
// layer relies on beyond what they document, each with the tests that catch
// a change in it: the window system's here, one function each; the screen
// reader's below, told where the code that relies on them lives. Qt's
// hold alike on Qt 6.4 (Debian 12) and Qt 6.8 (Debian 13), whose runs of
// those tests guard them; Orca's name the release they were seen on (43 on
// Debian 12, 48 on Debian 13). The guarding test executables carry the
// CTest label qt_internals: an upgrade of Qt or Orca starts by running
// exactly them, `ctest -L qt_internals`, offscreen and on X under every
// window manager.
#pragma once

class QWidget;
class QWindow;

namespace qt_internals {

// Frame copy on move. QWidget keeps its own copy of its window's frame
// (pos(), frameGeometry()), taken when its QWindow gets a QMoveEvent; it
// asks nothing of the window system in between. A window put back where it
// was is not moved, so the copy is the one taken while it was unframed,
// and a frame the window manager draws or changes later is not moved
// either. A QMoveEvent sent to the QWindow, from where it stands to where
// it stands, makes the widget take the copy afresh.
// Guarded by: tst_window_manager designedPlaces and placesKept,
// tst_lifecycle helpShownHiddenAndClosed (on X).
void RetakeFrame(QWindow& window);

// Show without activating. Qt's xcb platform reads the dynamic property
// "_q_showWithoutActivating" of a QWindow each time it maps it, and then
// gives it a zero _NET_WM_USER_TIME, the window managers' sign not to
// focus it; QWidget sets that property from Qt::WA_ShowWithoutActivating
// only when it creates the window, so later showings set it here.
// Guarded by: tst_window_manager minimisingTheProgram, tst_restoring.
void ShowWithoutActivating(QWindow& window, bool withoutActivating);

// Activation by _NET_ACTIVE_WINDOW. On X, QWidget::activateWindow() asks
// the window manager with a _NET_ACTIVE_WINDOW message as from an
// application (source 1), stamped with the time of the latest X event,
// and holds the request back until the window is mapped; the window
// manager may grant it late, or refuse it. Qt sends no WindowActivate for
// a window it already holds as its focus window: the return to the main
// window reports the activation itself then. Restoring sends stray
// activations back through this request.
// Guarded by: tst_window_manager activationByWindowManager,
// closedByWindowManager and minimisingTheProgram, tst_restoring,
// tst_lifecycle activation and qtShowAndHide.
void RequestActivation(QWidget& window);

// Activation taken from the request (failure_report.cpp, KeepActive). Qt's
// xcb platform takes a window whose activation it requested for active
// before the window manager focuses it. When that window goes, Qt waits
// (400 ms) for the keyboard to come back to another of its windows and
// then declares none active, even if the keyboard never left the window
// below. The failure report activates that window again at that moment.
// Guarded by: tst_window_manager failureReport, tst_lifecycle
// failureReportBox.

// The screen reader's side. What the program says (speech.cpp) reaches a
// screen reader through speaker.cpp: Qt's documented announcement event
// on Qt 6.8 and later, a description change of our own making on Qt 6.4.
// tst_results_heard follows what the program decides to say,
// tst_speech_bus what goes out on the accessibility bus (no screen reader
// there), tst_screen_reader what Orca says of it.
//
// The bridge's own connection (speaker.cpp, Qt 6.4 only). Qt's AT-SPI
// bridge talks on a D-Bus connection it names "a11y", and serves each
// object at /org/a11y/atspi/accessible/ followed by QAccessible::uniqueId;
// Qt 6.4's bridge sends a DescriptionChanged event with the object where
// the new description belongs, so the message goes out on that connection,
// to that path, built by us, as AT-SPI defines the change (PropertyChange,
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

} // namespace qt_internals

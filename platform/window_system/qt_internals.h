// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The behaviours of Qt's window system that the platform layer relies on
// beyond what Qt documents, one function each (and one told where the code
// that relies on it lives), each with the tests that catch a change in it.
// They hold alike on Qt 6.4 (Debian 12) and Qt 6.8 (Debian 13), whose runs
// of those tests guard them. The screen reader's reliances, on Qt's
// accessibility and on Orca, are listed beside the code that relies on
// them, in screen_reader/accessibility_internals.h. The guarding test
// executables of both lists carry the CTest label qt_internals: an upgrade
// of Qt or Orca starts by running exactly them, `ctest -L qt_internals`,
// offscreen and on X under every window manager.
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

} // namespace qt_internals

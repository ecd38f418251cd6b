// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The rule of minimising and restoring, without a window: the program's
// phase, what an activation of one of its forms means in each phase, and
// when restoring is over. The application object gathers the facts from
// the windows and does what the rule says.
//
//   phase       entered when                      left when
//   OnScreen    start; restoring is over          the main window is minimised
//   Minimized   the main window is minimised      the main window is restored
//   Restoring   the main window is restored,      the form to return to has been
//               with a form to return to          seen active for SettleMs with
//                                                 every window back on screen;
//                                                 the user's first key or click;
//                                                 BoundMs; minimised again
#pragma once

namespace restore_rule {

enum class TPhase { OnScreen, Minimized, Restoring };

// How long the form to return to must have been seen active, every window
// back on screen, before restoring is over: a window manager that focuses
// each window it maps hands the activations out in its own time, and one
// still on its way when Qt already names the right form active would
// otherwise be taken for the user's.
constexpr int SettleMs = 250;
// Restoring is over by then whatever the window manager did.
constexpr int BoundMs = 5000;

// What the program knows when one of its forms becomes the active window.
struct TActivation {
    TPhase Phase = TPhase::OnScreen;
    // There is a form to return to: the program was active before it was
    // minimised. Minimised before it was ever shown, it has none.
    bool HasReturnForm = false;
    // The activated form is the form to return to.
    bool IsReturnForm = false;
    bool IsMainForm = false;
    // The activated form was already the program's last active form: the
    // focus comes back from a message box or another program.
    bool WasLastActive = false;
    // The main window is on screen, not on its way off it (the window
    // manager may focus another window while it minimises the main one,
    // before the program hears of it).
    bool MainOnScreen = true;
    // The window manager names the active window once it has handed the
    // focus over. One that focuses another window first and marks the main
    // window minimised after (xfwm4) makes the main window look on screen
    // here; by the time it names the new active window, it no longer does.
    bool WindowManagerNames = false;
};

enum class TMeaning {
    // From no window or from another form: the form's OnActivate runs.
    OnActivate,
    // Back from a message box or another program: nothing runs.
    Nothing,
    // The program's own doing while minimised: nothing runs.
    Ignored,
    // The form to return to is active again: nothing runs.
    Returned,
    // The program's own doing while restoring: the activation goes back
    // to the form to return to.
    SendBack,
};

// Whether the form becomes the one the program returns to after a minimise.
enum class TReturnHere {
    No,
    Yes,
    // Once the window manager names the form active, if the main window is
    // still on screen then.
    WhenNamed,
};

struct TDecision {
    TMeaning Meaning = TMeaning::Nothing;
    TReturnHere ReturnHere = TReturnHere::No;

    friend bool operator==(const TDecision&, const TDecision&) = default;
};

// Whether the program acts as on screen: on screen, or minimised before it
// was ever active, with no form to return to (some window managers report
// the main window minimised as they first map it, mutter 48 among them).
bool ActsOnScreen(TPhase phase, bool hasReturnForm);

TDecision Decide(const TActivation& facts);

// What the program knows, while restoring, at each look.
struct TRestoring {
    // Qt names the form to return to the active window.
    bool ReturnFormActive = false;
    // Every window brought back, but one brought back minimised, is on
    // screen.
    bool AllBack = false;
    // How long both have held without a break, in ms.
    int HeldMs = 0;
    // Since restoring began, in ms.
    int ElapsedMs = 0;
    // The user pressed a key or a mouse button.
    bool UserInput = false;
};

bool RestoringOver(const TRestoring& facts);

} // namespace restore_rule

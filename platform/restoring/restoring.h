// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Minimising and restoring the program, as a machine without windows: it
// takes what happens to the program's forms and what the windows say at
// that moment, with the time from the caller's clock, and answers what to
// do. The application object gathers the facts, feeds them in and carries
// out the answers; it keeps no state of restoring of its own.
//
//   phase            entered when                    left when
//   OnScreen         start; coming back is over      the main window is minimised
//   OffScreen        the main window is minimised,   the main window is restored
//                    with a form to return to
//   OffScreenUnused  the main window is minimised    the main window is restored
//                    with no form to return to, as   or minimised again
//                    before one was ever active
//                    (acts as on screen)
//   ComingBack       the main window is restored,    the form to return to has been
//                    with a form to return to        seen active for SettleMs with
//                                                    every window back on screen,
//                                                    and still is after a sync;
//                                                    the user's first key or click;
//                                                    BoundMs, whatever else holds;
//                                                    minimised again
#pragma once

#include <optional>
#include <vector>

namespace restoring {

enum class TPhase {
    OnScreen,
    OffScreen,
    // Minimised before any form was ever active, with no form to return to:
    // some window managers report the main window minimised as they first
    // map it (mutter 48 among them) and restored only later, while the user
    // may already be at work. The program acts as on screen.
    OffScreenUnused,
    ComingBack,
};

// How long the form to return to must have been seen active, every window
// back on screen, before coming back is over: a window manager that
// focuses each window it maps hands the activations out in its own time,
// and one still on its way when Qt already names the right form active
// would otherwise be taken for the user's.
constexpr int SettleMs = 250;
// Coming back is over by then whatever the window manager did, so that a
// window manager that never lets the form to return to settle cannot keep
// the program sending activations back for good; under load the window
// managers tested map and focus every window well within a second.
constexpr int BoundMs = 5000;
// How often the windows are looked at while coming back: a tenth of the
// settle time, so that the settle is measured to within a tenth, and each
// snapshot asks the X server about every form, which is cheap at that pace.
constexpr int PollMs = 25;

// A form, as the caller knows it; the machine only compares them.
using TFormId = const void*;

// Milliseconds on the caller's steady clock.
using TTime = long long;

// What the windows say about one form.
struct TWindow {
    TFormId Form = nullptr;
    // Shown by the program (not withdrawn).
    bool Visible = true;
    // Qt holds the window minimised.
    bool Minimized = false;
    // Qt has the window exposed: mapped and drawn.
    bool Exposed = true;
    // The window manager holds the window iconic (WM_STATE), from the moment
    // it starts minimising it, before Qt hears of it.
    bool Iconic = false;
};

// Shown, exposed and neither minimised nor on its way to it.
bool IsOnScreen(const TWindow& window);

// What the windows say at one moment.
struct TSnapshot {
    TTime Now = 0;
    // The form Qt names the active window; none when another program's is.
    TFormId Active = nullptr;
    bool MainOnScreen = true;
    // Every form of the program.
    std::vector<TWindow> Windows = {};
};

// The events, with what the windows say as they happen.

// One of the program's forms becomes the active window.
struct TActivated {
    TFormId Form = nullptr;
    bool IsMainForm = false;
    // The main window is on screen, not on its way off it (the window
    // manager may focus another window while it minimises the main one,
    // before the program hears of it).
    bool MainOnScreen = true;
    // The window manager names the active window once it has handed the
    // focus over. One that focuses another window first and marks the main
    // window minimised after (xfwm4) makes the main window look on screen
    // here; by the time it names the new active window, it no longer does.
    bool WindowManagerNames = false;
    // The window manager names this form active already: its naming came in
    // before the activation.
    bool Named = false;
};
// The window manager names a window active (_NET_ACTIVE_WINDOW).
struct TNamed {
    // The form it names, as far as the caller can tell: the one awaiting its
    // name (AwaitingName) or none.
    TFormId Form = nullptr;
    bool MainOnScreen = true;
};
struct TMainMinimized {
    // Every form but the main one.
    std::vector<TWindow> Others = {};
};
struct TMainRestored {
    TFormId Main = nullptr;
    TTime Now = 0;
};
// The user pressed a key or a mouse button.
struct TInput {
    TSnapshot Snapshot = {};
};
// PollMs has passed while coming back.
struct TTick {
    TSnapshot Snapshot = {};
};
// The snapshot after a sync, when a tick answered CheckAfterSync.
struct TChecked {
    TSnapshot Snapshot = {};
};

// What an activation means.
enum class TMeaning {
    // From no window or from another form: the form's OnActivate runs.
    OnActivate,
    // Back from a message box or another program: nothing runs.
    Nothing,
    // The program's own doing while off the screen: nothing runs.
    Ignored,
    // The form to return to is active again: nothing runs.
    Returned,
    // The program's own doing while coming back: the activation goes back
    // to the form to return to.
    SendBack,
};

// A form brought back with the main window, as the user had left it.
struct TBack {
    TFormId Form = nullptr;
    bool Minimized = false;

    friend bool operator==(const TBack&, const TBack&) = default;
};

// What to do; the default is nothing.
struct TAnswer {
    // Activated: what the activation means. OnActivate is the only one
    // that asks for something: run the form's OnActivate.
    TMeaning Meaning = TMeaning::Nothing;
    // Activated while coming back: activate this form again.
    TFormId SendBackTo = nullptr;
    // Main window minimised: withdraw these forms.
    std::vector<TFormId> Withdraw = {};
    // Main window restored: map these forms without activating them,
    // minimised where the user had left them so, then map MapActive and
    // activate it.
    std::vector<TBack> MapBack = {};
    TFormId MapActive = nullptr;
    // Coming back: ask the window manager to minimise these forms, brought
    // back minimised and mapped open all the same.
    std::vector<TFormId> Iconify = {};
    // Take in what the window system has already sent (a sync), take a
    // snapshot again and report it as TChecked.
    bool CheckAfterSync = false;
    // Coming back is over by this event.
    bool Over = false;

    friend bool operator==(const TAnswer&, const TAnswer&) = default;
};

class TRestoring {
    friend class RestoringProbe; // lets the test try the two rules row by row

public:
    TAnswer On(const TActivated& event);
    TAnswer On(const TNamed& event);
    TAnswer On(const TMainMinimized& event);
    TAnswer On(const TMainRestored& event);
    TAnswer On(const TInput& event);
    TAnswer On(const TTick& event);
    TAnswer On(const TChecked& event);

    // Back to the start, the forms gone.
    void Reset();

    TPhase Phase() const { return CurrentPhase; }
    // The form waiting for the window manager to name it active, if any:
    // only then does a naming need to be fed in.
    TFormId AwaitingName() const { return Awaiting; }
    // Whether a key or a click, with this form active, needs to be fed in.
    bool MindsInput(TFormId active) const;

private:
    // The two rules inside, without state.

    // Where the program stands as a form becomes active.
    struct TStanding {
        TPhase Phase = TPhase::OnScreen;
        // The activated form is the form to return to.
        bool IsReturnForm = false;
        // The activated form was already the program's last active form: the
        // focus comes back from a message box or another program.
        bool WasLastActive = false;
    };
    // Whether the form becomes the one the program returns to after a
    // minimise.
    enum class TReturnHere {
        No,
        Yes,
        // Once the window manager names the form active, or the user's first
        // key or click in it, if the main window is still on screen then.
        WhenNamed,
    };
    struct TDecision {
        TMeaning Meaning = TMeaning::Nothing;
        TReturnHere ReturnHere = TReturnHere::No;
    };
    // What an activation means (its Form aside).
    static TDecision Decide(const TStanding& standing, const TActivated& activation);

    // What the program knows at each snapshot while coming back.
    struct TProgress {
        // Qt names the form to return to the active window.
        bool ReturnFormActive = false;
        // Every window brought back, but one brought back minimised, is on
        // screen.
        bool AllBack = false;
        // How long both have held without a break, in ms.
        int HeldMs = 0;
        // Since coming back began, in ms.
        int ElapsedMs = 0;
        // The user pressed a key or a mouse button.
        bool UserInput = false;
    };
    enum class TOver {
        No,
        Yes,
        // Settled by the clock, which goes on while a busy machine keeps the
        // program waiting: over if the form is still active, every window
        // back, once what the window system has already sent is taken in.
        OnceChecked,
    };
    static TOver ComingBackOver(const TProgress& progress);

    void SetPhase(TPhase next, TFormId returnTo = nullptr);
    void NamedOrInput(TFormId named, bool userInput, bool mainOnScreen);
    TAnswer Review(const TSnapshot& snapshot);
    bool AllBack(const TSnapshot& snapshot) const;

    TPhase CurrentPhase = TPhase::OnScreen;
    // Off screen or coming back: the form the program goes back to.
    TFormId ReturnTo = nullptr;
    TFormId LastActive = nullptr;
    // The form a minimise would return to: the last one active while the
    // main window was on screen.
    TFormId LastActiveOnScreen = nullptr;
    // A form activated while the main window was on screen, which becomes
    // the one to return to once the window manager names it active.
    TFormId Awaiting = nullptr;
    // Off screen: the forms withdrawn with the main window.
    std::vector<TBack> Withdrawn;
    // Coming back: the forms brought back minimised, until they are seen
    // mapped, minimised or opened (then minimised again, once).
    std::vector<TFormId> BackMinimized;
    // Coming back: since when, since when the form to return to has been
    // seen active with every window back, and whether the user has acted.
    TTime ComingBackSince = 0;
    std::optional<TTime> HeldSince;
    bool UserInput = false;
    // A CheckAfterSync answered and its TChecked not yet in: the sync takes
    // in events, ticks among them, which wait for it.
    bool Checking = false;
};

} // namespace restoring

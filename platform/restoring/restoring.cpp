// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "restoring.h"

#include <algorithm>
#include <utility>

namespace restoring {

namespace {

bool ActsOnScreen(TPhase phase)
{
    return phase == TPhase::OnScreen || phase == TPhase::OffScreenUnused;
}

} // namespace

bool IsOnScreen(const TWindow& window)
{
    return window.Visible && !window.Minimized && window.Exposed && !window.Iconic;
}

TRestoring::TDecision TRestoring::Decide(const TStanding& standing, const TActivated& activation)
{
    // Off screen or coming back, the program takes back its windows:
    // whatever the window manager focuses meanwhile is none of the user's
    // doing.
    if (standing.Phase == TPhase::OffScreen)
        return {TMeaning::Ignored, TReturnHere::No};
    if (standing.Phase == TPhase::ComingBack)
        return {standing.IsReturnForm ? TMeaning::Returned : TMeaning::SendBack, TReturnHere::No};
    // A window focused while the main one is on its way off the screen
    // was not the user's choice of a window to come back to.
    TReturnHere returnHere = TReturnHere::Yes;
    if (!activation.IsMainForm && !activation.MainOnScreen)
        returnHere = TReturnHere::No;
    else if (!activation.IsMainForm && activation.WindowManagerNames)
        returnHere = TReturnHere::WhenNamed;
    return {standing.WasLastActive ? TMeaning::Nothing : TMeaning::OnActivate, returnHere};
}

TRestoring::TOver TRestoring::ComingBackOver(const TProgress& progress)
{
    if (progress.UserInput || progress.ElapsedMs >= BoundMs)
        return TOver::Yes;
    if (progress.ReturnFormActive && progress.AllBack && progress.HeldMs >= SettleMs)
        return TOver::OnceChecked;
    return TOver::No;
}

TAnswer TRestoring::On(const TActivated& event)
{
    const TDecision decision = Decide(
        {
            .Phase = CurrentPhase,
            .IsReturnForm = event.Form == ReturnTo,
            .WasLastActive = event.Form == LastActive,
        },
        event);
    Awaiting = nullptr;
    switch (decision.ReturnHere) {
    case TReturnHere::Yes: LastActiveOnScreen = event.Form; break;
    case TReturnHere::WhenNamed:
        Awaiting = event.Form;
        NamedOrInput(event.Named ? event.Form : nullptr, false, event.MainOnScreen);
        break;
    case TReturnHere::No: break;
    }
    TAnswer answer{.Meaning = decision.Meaning};
    if (decision.Meaning == TMeaning::SendBack)
        answer.SendBackTo = ReturnTo;
    if (decision.Meaning == TMeaning::OnActivate)
        LastActive = event.Form;
    return answer;
}

TAnswer TRestoring::On(const TNamed& event)
{
    NamedOrInput(event.Form, false, event.MainOnScreen);
    return {};
}

// The window manager has named the form waiting for it active, or the user
// is at the form: it is the one to return to if the main window is still
// on screen. A window focused while the main one went off the screen is
// named only once the window manager has marked the main one minimised.
void TRestoring::NamedOrInput(TFormId named, bool userInput, bool mainOnScreen)
{
    if (!Awaiting || !ActsOnScreen(CurrentPhase))
        return;
    if (!userInput && named != Awaiting)
        return;
    if (mainOnScreen)
        LastActiveOnScreen = Awaiting;
    Awaiting = nullptr;
}

TAnswer TRestoring::On(const TMainMinimized& event)
{
    Awaiting = nullptr;
    SetPhase(TPhase::OffScreen, LastActiveOnScreen);
    TAnswer answer;
    for (const TWindow& form : event.Others) {
        if (form.Visible) {
            Withdrawn.push_back({form.Form, form.Minimized});
            answer.Withdraw.push_back(form.Form);
        }
    }
    return answer;
}

TAnswer TRestoring::On(const TMainRestored& event)
{
    TAnswer answer{.MapBack = std::exchange(Withdrawn, {})};
    // Minimised before it was ever active, the program has nothing to go
    // back to: its first activation is an ordinary one.
    const TFormId target = ReturnTo;
    if (target) {
        LastActive = target;
        LastActiveOnScreen = target;
        SetPhase(TPhase::ComingBack, target);
        ComingBackSince = event.Now;
        for (const TBack& form : answer.MapBack)
            if (form.Minimized)
                BackMinimized.push_back(form.Form);
    } else {
        SetPhase(TPhase::OnScreen);
    }
    answer.MapActive = target ? target : event.Main;
    return answer;
}

bool TRestoring::MindsInput(TFormId active) const
{
    return (Awaiting && active == Awaiting) || CurrentPhase == TPhase::ComingBack;
}

TAnswer TRestoring::On(const TInput& event)
{
    if (Awaiting && event.Snapshot.Active == Awaiting)
        NamedOrInput(nullptr, true, event.Snapshot.MainOnScreen);
    if (CurrentPhase != TPhase::ComingBack)
        return {};
    UserInput = true;
    return Review(event.Snapshot);
}

TAnswer TRestoring::On(const TTick& event)
{
    return Review(event.Snapshot);
}

TAnswer TRestoring::Review(const TSnapshot& snapshot)
{
    if (CurrentPhase != TPhase::ComingBack || Checking)
        return {};
    TAnswer answer;
    // A window manager may open a window mapped minimised, as one of the
    // program's own coming back with the active one (openbox, metacity):
    // once it is on screen, it is minimised again, once. Qt may still hold
    // it minimised, so what counts is the window manager's word.
    std::erase_if(BackMinimized, [&](TFormId form) {
        const auto window = std::ranges::find(snapshot.Windows, form, &TWindow::Form);
        if (window == snapshot.Windows.end() || !window->Visible || !window->Exposed || window->Iconic)
            return false;
        answer.Iconify.push_back(form);
        return true;
    });
    const bool active = ReturnTo && snapshot.Active == ReturnTo;
    const bool allBack = AllBack(snapshot);
    if (!active || !allBack)
        HeldSince.reset();
    else if (!HeldSince)
        HeldSince = snapshot.Now;
    switch (ComingBackOver({
        .ReturnFormActive = active,
        .AllBack = allBack,
        .HeldMs = HeldSince ? int(snapshot.Now - *HeldSince) : 0,
        .ElapsedMs = int(snapshot.Now - ComingBackSince),
        .UserInput = UserInput,
    })) {
    case TOver::No: break;
    case TOver::Yes: answer.Over = true; break;
    case TOver::OnceChecked:
        Checking = true;
        answer.CheckAfterSync = true;
        break;
    }
    if (answer.Over)
        SetPhase(TPhase::OnScreen);
    return answer;
}

TAnswer TRestoring::On(const TChecked& event)
{
    Checking = false;
    if (CurrentPhase != TPhase::ComingBack)
        return {};
    const TSnapshot& snapshot = event.Snapshot;
    if (snapshot.Active == ReturnTo && AllBack(snapshot)) {
        SetPhase(TPhase::OnScreen);
        return {.Over = true};
    }
    HeldSince.reset();
    // The bound holds whatever the check found.
    return Review(snapshot);
}

bool TRestoring::AllBack(const TSnapshot& snapshot) const
{
    for (const TWindow& window : snapshot.Windows)
        if (window.Visible && !window.Minimized && !IsOnScreen(window))
            return false;
    // A window brought back minimised is back once the window manager has
    // taken it, minimised or open; opened, it is minimised again meanwhile.
    for (TFormId form : BackMinimized) {
        const auto window = std::ranges::find(snapshot.Windows, form, &TWindow::Form);
        if (window != snapshot.Windows.end() && window->Visible && !window->Iconic && !window->Exposed)
            return false;
    }
    return true;
}

void TRestoring::SetPhase(TPhase next, TFormId returnTo)
{
    if (next == TPhase::OffScreen && !returnTo)
        next = TPhase::OffScreenUnused;
    CurrentPhase = next;
    ReturnTo = next == TPhase::OnScreen ? nullptr : returnTo;
    BackMinimized.clear();
    HeldSince.reset();
    UserInput = false;
}

void TRestoring::Reset()
{
    *this = TRestoring();
}

} // namespace restoring

// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "restore_rule.h"

#include <algorithm>
#include <utility>

namespace restore_rule {

namespace {

bool ActsOnScreen(TPhase phase)
{
    return phase == TPhase::OnScreen || phase == TPhase::MinimizedUnused;
}

} // namespace

bool IsOnScreen(const TWindow& window)
{
    return window.Visible && !window.Minimized && window.Exposed && !window.Iconic;
}

TDecision Decide(const TStanding& standing, const TActivation& facts)
{
    // Off screen or coming back, the program takes back its windows:
    // whatever the window manager focuses meanwhile is none of the user's
    // doing.
    if (standing.Phase == TPhase::Minimized)
        return {TMeaning::Ignored, TReturnHere::No};
    if (standing.Phase == TPhase::Restoring)
        return {standing.IsReturnForm ? TMeaning::Returned : TMeaning::SendBack, TReturnHere::No};
    // A window focused while the main one is on its way off the screen
    // was not the user's choice of a window to come back to.
    TReturnHere returnHere = TReturnHere::Yes;
    if (!facts.IsMainForm && !facts.MainOnScreen)
        returnHere = TReturnHere::No;
    else if (!facts.IsMainForm && facts.WindowManagerNames)
        returnHere = TReturnHere::WhenNamed;
    return {standing.WasLastActive ? TMeaning::Nothing : TMeaning::OnActivate, returnHere};
}

TOver RestoringOver(const TRestoring& facts)
{
    if (facts.UserInput || facts.ElapsedMs >= BoundMs)
        return TOver::Yes;
    if (facts.ReturnFormActive && facts.AllBack && facts.HeldMs >= SettleMs)
        return TOver::OnceChecked;
    return TOver::No;
}

TAnswer RestoreMachine::On(const TActivated& event)
{
    const TDecision decision = Decide(
        {
            .Phase = CurrentPhase,
            .IsReturnForm = event.Form == ReturnTo,
            .WasLastActive = event.Form == LastActive,
        },
        event.Facts);
    Awaiting = nullptr;
    switch (decision.ReturnHere) {
    case TReturnHere::Yes: LastActiveOnScreen = event.Form; break;
    case TReturnHere::WhenNamed:
        Awaiting = event.Form;
        NamedOrInput(event.Facts.Named ? event.Form : nullptr, false, event.Facts.MainOnScreen);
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

TAnswer RestoreMachine::On(const TNamed& event)
{
    NamedOrInput(event.Form, false, event.MainOnScreen);
    return {};
}

// The window manager has named the form waiting for it active, or the user
// is at the form: it is the one to return to if the main window is still
// on screen. A window focused while the main one went off the screen is
// named only once the window manager has marked the main one minimised.
void RestoreMachine::NamedOrInput(TFormId named, bool userInput, bool mainOnScreen)
{
    if (!Awaiting || !ActsOnScreen(CurrentPhase))
        return;
    if (!userInput && named != Awaiting)
        return;
    if (mainOnScreen)
        LastActiveOnScreen = Awaiting;
    Awaiting = nullptr;
}

TAnswer RestoreMachine::On(const TMinimized& event)
{
    Awaiting = nullptr;
    SetPhase(TPhase::Minimized, LastActiveOnScreen);
    TAnswer answer;
    for (const TWindow& form : event.Others) {
        if (form.Visible) {
            Withdrawn.push_back({form.Form, form.Minimized});
            answer.Withdraw.push_back(form.Form);
        }
    }
    return answer;
}

TAnswer RestoreMachine::On(const TRestored& event)
{
    TAnswer answer{.MapBack = std::exchange(Withdrawn, {})};
    // Minimised before it was ever active, the program has nothing to go
    // back to: its first activation is an ordinary one.
    const TFormId target = ReturnTo;
    if (target) {
        LastActive = target;
        LastActiveOnScreen = target;
        SetPhase(TPhase::Restoring, target);
        RestoreStart = event.Now;
        for (const TBack& form : answer.MapBack)
            if (form.Minimized)
                BackMinimized.push_back(form.Form);
    } else {
        SetPhase(TPhase::OnScreen);
    }
    answer.MapActive = target ? target : event.Main;
    return answer;
}

bool RestoreMachine::MindsInput(TFormId active) const
{
    return (Awaiting && active == Awaiting) || CurrentPhase == TPhase::Restoring;
}

TAnswer RestoreMachine::On(const TInput& event)
{
    if (Awaiting && event.Look.Active == Awaiting)
        NamedOrInput(nullptr, true, event.Look.MainOnScreen);
    if (CurrentPhase != TPhase::Restoring)
        return {};
    UserInput = true;
    return Look(event.Look);
}

TAnswer RestoreMachine::On(const TTick& event)
{
    return Look(event.Look);
}

TAnswer RestoreMachine::Look(const TLook& look)
{
    if (CurrentPhase != TPhase::Restoring || Checking)
        return {};
    TAnswer answer;
    // A window manager may open a window mapped minimised, as one of the
    // program's own coming back with the active one (openbox, metacity):
    // once it is on screen, it is minimised again, once. Qt may still hold
    // it minimised, so what counts is the window manager's word.
    std::erase_if(BackMinimized, [&](TFormId form) {
        const auto window = std::ranges::find(look.Windows, form, &TWindow::Form);
        if (window == look.Windows.end() || !window->Visible || !window->Exposed || window->Iconic)
            return false;
        answer.Iconify.push_back(form);
        return true;
    });
    const bool active = ReturnTo && look.Active == ReturnTo;
    const bool allBack = AllBack(look);
    if (!active || !allBack)
        HeldSince.reset();
    else if (!HeldSince)
        HeldSince = look.Now;
    switch (RestoringOver({
        .ReturnFormActive = active,
        .AllBack = allBack,
        .HeldMs = HeldSince ? int(look.Now - *HeldSince) : 0,
        .ElapsedMs = int(look.Now - RestoreStart),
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

TAnswer RestoreMachine::On(const TChecked& event)
{
    Checking = false;
    if (CurrentPhase != TPhase::Restoring)
        return {};
    const TLook& look = event.Look;
    if (look.Active == ReturnTo && AllBack(look)) {
        SetPhase(TPhase::OnScreen);
        return {.Over = true};
    }
    HeldSince.reset();
    // The bound holds whatever the check found.
    return Look(look);
}

bool RestoreMachine::AllBack(const TLook& look) const
{
    for (const TWindow& window : look.Windows)
        if (window.Visible && !window.Minimized && !IsOnScreen(window))
            return false;
    // A window brought back minimised is back once the window manager has
    // taken it, minimised or open; opened, it is minimised again meanwhile.
    for (TFormId form : BackMinimized) {
        const auto window = std::ranges::find(look.Windows, form, &TWindow::Form);
        if (window != look.Windows.end() && window->Visible && !window->Iconic && !window->Exposed)
            return false;
    }
    return true;
}

void RestoreMachine::SetPhase(TPhase next, TFormId returnTo)
{
    if (next == TPhase::Minimized && !returnTo)
        next = TPhase::MinimizedUnused;
    CurrentPhase = next;
    ReturnTo = next == TPhase::OnScreen ? nullptr : returnTo;
    BackMinimized.clear();
    HeldSince.reset();
    UserInput = false;
}

void RestoreMachine::Reset()
{
    *this = RestoreMachine();
}

} // namespace restore_rule

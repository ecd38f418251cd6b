// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "restore_rule.h"

namespace restore_rule {

bool ActsOnScreen(TPhase phase, bool hasReturnForm)
{
    return phase == TPhase::OnScreen || !hasReturnForm;
}

TDecision Decide(const TActivation& facts)
{
    if (!ActsOnScreen(facts.Phase, facts.HasReturnForm)) {
        // Off screen or coming back, the program takes back its windows:
        // whatever the window manager focuses meanwhile is none of the
        // user's doing.
        if (facts.Phase == TPhase::Minimized)
            return {TMeaning::Ignored, TReturnHere::No};
        if (facts.Phase == TPhase::Restoring)
            return {facts.IsReturnForm ? TMeaning::Returned : TMeaning::SendBack, TReturnHere::No};
    }
    // A window focused while the main one is on its way off the screen
    // was not the user's choice of a window to come back to.
    TReturnHere returnHere = TReturnHere::Yes;
    if (!facts.IsMainForm && !facts.MainOnScreen)
        returnHere = TReturnHere::No;
    else if (!facts.IsMainForm && facts.WindowManagerNames)
        returnHere = TReturnHere::WhenNamed;
    return {facts.WasLastActive ? TMeaning::Nothing : TMeaning::OnActivate, returnHere};
}

bool RestoringOver(const TRestoring& facts)
{
    if (facts.UserInput || facts.ElapsedMs >= BoundMs)
        return true;
    return facts.ReturnFormActive && facts.AllBack && facts.HeldMs >= SettleMs;
}

} // namespace restore_rule

// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "event_boundary.h"

#include <cstdio>
#include <stdexcept>
#include <utility>

// Run catches whatever a handler throws and passes it to HandOn, which calls Failed or ends the
// program.
TEventBoundary::TEventBoundary(TFailureHandler failed) : Failed(std::move(failed))
{
}

bool TEventBoundary::Run(const std::function<void()>& handler) const
{
    try {
        handler();
        return true;
    } catch (const std::exception& failure) {
        HandOn(failure);
    } catch (...) {
        // Failed takes only a std::exception, so any other thrown type reaches it as this one.
        HandOn(std::runtime_error("Exception"));
    }
    return false;
}

void TEventBoundary::HandOn(const std::exception& failure) const
{
    if (!Failed) {
        std::fprintf(stderr, "zelvar: %s\n", failure.what());
        std::terminate();
    }
    // Still inside Run's catch clause: what Failed throws leaves Run.
    Failed(failure);
}

// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "event_boundary.h"

#include <cstdio>
#include <stdexcept>
#include <utility>

namespace event_boundary {

namespace {

// Keeps one failure handler for the whole process, in a local static built on first use. Guard
// catches what a callback throws and HandOn passes it to that handler, which SetFailureHandler
// replaces.
TFailureHandler& Handler()
{
    static TFailureHandler handler;
    return handler;
}

void HandOn(const std::exception& failure)
{
    if (!Handler()) {
        std::fprintf(stderr, "zelvar: %s\n", failure.what());
        std::terminate();
    }
    Handler()(failure);
}

} // namespace

bool Guard(const std::function<void()>& handler)
{
    try {
        handler();
        return true;
    } catch (const std::exception& failure) {
        HandOn(failure);
    } catch (...) {
        // Something thrown that is not a std::exception, an int say, has no what(), so the handler
        // gets a generic message.
        HandOn(std::runtime_error("Exception"));
    }
    return false;
}

void SetFailureHandler(TFailureHandler handler)
{
    Handler() = std::move(handler);
}

} // namespace event_boundary

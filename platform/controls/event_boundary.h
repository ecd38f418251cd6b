// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The event boundary: every handler the windows run, from a key, a click or
// an activation, goes through Guard, the one place where a failure it
// raises is caught, so that none crosses Qt's event loop. What becomes of
// the failure is the application object's to say (the failure report).
#pragma once

#include <exception>
#include <functional>

namespace event_boundary {

using TFailureHandler = std::function<void(const std::exception& failure)>;

// Runs a handler; a failure it raises goes to the failure handler. Returns
// false when the handler failed.
bool Guard(const std::function<void()>& handler);

// Where failures go, for as long as the application object lives. With none
// set, a failure ends the program with its message: never taken for a
// success.
void SetFailureHandler(TFailureHandler handler);

} // namespace event_boundary

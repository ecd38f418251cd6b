// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The event boundary: every handler the windows run, from a key, a click or
// an activation, runs through one, where a failure it raises is caught, so
// that none crosses Qt's event loop. Its owner, the application object,
// makes it with what becomes of a failure (the failure report) and hands it
// to the keyboard model and to the forms, which hand it to their buttons.
#pragma once

#include <exception>
#include <functional>

class TEventBoundary {
public:
    using TFailureHandler = std::function<void(const std::exception& failure)>;

    // Failures go to failed. With none, a failure ends the program with its
    // message: never taken for a success.
    explicit TEventBoundary(TFailureHandler failed = nullptr);

    // Runs a handler; a failure it raises goes to the failure handler.
    // Returns false when the handler failed.
    bool Run(const std::function<void()>& handler) const;

private:
    void HandOn(const std::exception& failure) const;

    TFailureHandler Failed;
};

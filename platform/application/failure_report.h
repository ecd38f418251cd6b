// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The failure report: how a failure raised in an event handler reaches the
// user.
#pragma once

#include <exception>
#include <string>

// A failure's message; our own failures keep theirs whole, a quoted NUL
// included.
std::string FailureMessage(const std::exception& failure);

// The text the report shows: the failure's message, with a "." appended when
// its last character sorts after "." (a letter or a digit), so that
// "'12a' is not a valid floating point value" gains its full stop while a
// message ending in ".", "!", ")" or a space keeps its own end.
std::string FailureReportText(const std::string& message);

// Shows the report: a message box captioned with the program's title (or,
// for a failure while the windows are built, "Application Error"), the stop
// icon and one OK button. All windows are disabled while it is open.
void ShowFailureReport(const std::string& title, const std::string& message);

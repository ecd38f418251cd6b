// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Zelvar's start-up, one sequence for the program, its window tests and its
// benchmark, so that all three run the program as users get it. It comes in
// two steps because a test's QApplication is made by Qt Test in between:
//   zelvar::PrepareProcess();                    before the QApplication
//   QApplication qt(...);
//   TApplication application;
//   if (!zelvar::StartApplication(application))  the windows
//       return zelvar::StartFailed;
//   return application.Run();
// RunProgram does all of it for the program itself.
#pragma once

#include <functional>

class TApplication;

namespace zelvar {

// Creates the program's windows through the application object.
using WindowMaker = std::function<void(TApplication& application)>;

// The process-wide number settings, for the whole run, and the platform:
// on a Wayland session with XWayland, X unless the user chose one. Must run
// before the QApplication exists.
void PrepareProcess();

// The main window Calckey, created first so that it becomes the main window,
// then the help window Aid, hidden.
void CreateWindows(TApplication& application);

// With the QApplication made: the names that tie the windows to the menu
// entry, the application object made the program's (Application, which the
// windows' handlers use), initialised and titled "Zelvar", then the
// windows. A window that cannot be built is shown in the start-up failure
// box (given to application.OnException instead when that is set) and
// gives false: the program then ends with StartFailed.
bool StartApplication(TApplication& application, const WindowMaker& makeWindows = CreateWindows);

inline constexpr int StartFailed = 1;

// The whole program: the process settings, a QApplication given no command
// line, the start-up, then the message loop. Returns the exit status.
int RunProgram(char* programName, const WindowMaker& makeWindows = CreateWindows);

} // namespace zelvar

// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Zelvar's entry point: the process-wide number settings, the application
// object, its title, the main window (created first, so it becomes the main
// window), the hidden help window, then the message loop (startup.h).
#include "startup.h"

int main(int, char* argv[])
{
    return zelvar::RunProgram(argv[0]);
}

// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Zelvar as the program starts it, with a help window that cannot be built:
// what a damaged program file gives.
#include "damaged_window.h"
#include "startup.h"

int main(int, char* argv[])
{
    return zelvar::RunProgram(argv[0], CreateDamagedWindows);
}

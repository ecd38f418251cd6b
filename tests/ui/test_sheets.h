// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Small window descriptions for tests that build windows of their own.
#pragma once

#include "description.h"

// Descriptions are tables, one record a line: kept as laid out.
// clang-format off

// A plain 200x100 window, no icon.
inline TFormDesc TestSheet(const char* name, std::string_view caption)
{
    return {name, caption, 0, 0, 200, 100, TPosition::poDesigned, 0xFFFFFF, {"MS Sans Serif", 11, clWindowText}, {nullptr, nullptr, nullptr}};
}

// A text box that claims to size itself, which only a label may: the
// description is refused as the window is built.
inline TControlDesc SelfSizingBox(const char* name)
{
    return {name, TControlClass::Edit, 8, 8, 81, 24, 0xFFFFFF, {"MS Sans Serif", 15, clWindowText, true}, "", true, false, 0};
}
// clang-format on

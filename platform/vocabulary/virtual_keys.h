// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Key codes as the handlers see them: the classic virtual-key numbers, the
// keypad kept apart from the main keyboard.
#pragma once

#include <optional>

#include "vcl_types.h"

class QKeyEvent;

inline constexpr Word VK_BACK = 8;
inline constexpr Word VK_TAB = 9;
inline constexpr Word VK_RETURN = 13;
inline constexpr Word VK_SHIFT = 16;
inline constexpr Word VK_CONTROL = 17;
inline constexpr Word VK_MENU = 18;
inline constexpr Word VK_ESCAPE = 27;
inline constexpr Word VK_SPACE = 32;
inline constexpr Word VK_PRIOR = 33;
inline constexpr Word VK_NEXT = 34;
inline constexpr Word VK_END = 35;
inline constexpr Word VK_HOME = 36;
inline constexpr Word VK_LEFT = 37;
inline constexpr Word VK_UP = 38;
inline constexpr Word VK_RIGHT = 39;
inline constexpr Word VK_DOWN = 40;
inline constexpr Word VK_INSERT = 45;
inline constexpr Word VK_DELETE = 46;
inline constexpr Word VK_NUMPAD0 = 96;
inline constexpr Word VK_MULTIPLY = 106;
inline constexpr Word VK_ADD = 107;
inline constexpr Word VK_SUBTRACT = 109;
inline constexpr Word VK_DECIMAL = 110;
inline constexpr Word VK_DIVIDE = 111;
inline constexpr Word VK_F1 = 112;

// The virtual-key code of a Qt key event; 0 for a key with no code.
Word VirtualKey(const QKeyEvent& event);

// The modifiers held, as the handlers see them.
TShiftState ShiftStateOf(const QKeyEvent& event);

// The character a key press types, if any: what a text box would receive.
// Ctrl with a letter gives its control character (Ctrl+V is 22), as the
// clipboard keys of a text box expect; the keypad's point key always types
// ".", whatever the keyboard layout, since amounts are written with ".".
std::optional<TChar> TypedCharacter(const QKeyEvent& event);

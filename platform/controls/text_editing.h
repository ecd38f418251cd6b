// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Character processing shared by the text boxes: what a typed character
// does once the handlers have let it through.
#pragma once

#include <QKeyEvent>

#include <optional>

#include "vcl_types.h"

namespace text_editing {

// The control characters a text box understands.
inline constexpr TChar SelectAllChar = 1; // Ctrl+A
inline constexpr TChar CopyChar = 3;      // Ctrl+C
inline constexpr TChar BackspaceChar = 8;
inline constexpr TChar ReturnChar = 13;
inline constexpr TChar PasteChar = 22; // Ctrl+V
inline constexpr TChar CutChar = 24;   // Ctrl+X
inline constexpr TChar UndoChar = 26;  // Ctrl+Z

// The key a text box handles at key-down (caret moves, Delete, Insert), as
// an event without its text, so that the box's own key processing moves the
// caret but never types; nothing for any other key, which goes through the
// character instead.
std::optional<QKeyEvent> EditingKey(const QKeyEvent& event);

} // namespace text_editing

// Character processing shared by the text boxes: what a typed character
// does once the handlers have let it through.
#pragma once

#include "vcl_types.h"

class QKeyEvent;

namespace text_editing {

// The control characters a text box understands.
inline constexpr TChar SelectAllChar = 1;  // Ctrl+A
inline constexpr TChar CopyChar = 3;       // Ctrl+C
inline constexpr TChar BackspaceChar = 8;
inline constexpr TChar ReturnChar = 13;
inline constexpr TChar PasteChar = 22;     // Ctrl+V
inline constexpr TChar CutChar = 24;       // Ctrl+X
inline constexpr TChar UndoChar = 26;      // Ctrl+Z

// True for the keys a text box handles at key-down: caret moves, Delete and
// Insert. Everything that types goes through the character instead.
bool IsEditingKey(const QKeyEvent& event);

// A copy of the event without its text, so that a text box's own key
// processing moves the caret but never types.
QKeyEvent WithoutText(const QKeyEvent& event);

} // namespace text_editing

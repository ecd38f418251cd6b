// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text_editing.h"

#include <QKeyEvent>

namespace text_editing {

// Sorts key events by key code: a caret or deletion key comes back with its type, modifiers and
// repeat flag but no text, while a letter or Backspace gives nullopt.
std::optional<QKeyEvent> EditingKey(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Delete:
    case Qt::Key_Insert:
        // Built inside the optional, so no QKeyEvent is copied.
        return std::optional<QKeyEvent>(std::in_place, event.type(), event.key(), event.modifiers(), QString(),
                                        event.isAutoRepeat());
    default: return std::nullopt;
    }
}

} // namespace text_editing

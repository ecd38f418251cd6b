/*
 * Tells by key code alone which presses a text box handles as editing keys, and copies key events
 * with an empty text so that they can move the caret without inserting anything.
 */
#include "text_editing.h"

#include <QKeyEvent>

namespace text_editing {

bool IsEditingKey(const QKeyEvent& event)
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
        return true;
    default:
        return false;
    }
}

QKeyEvent WithoutText(const QKeyEvent& event)
{
    return QKeyEvent(event.type(), event.key(), event.modifiers(), QString(),
                     event.isAutoRepeat());
}

} // namespace text_editing

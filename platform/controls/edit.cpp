// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "edit.h"

#include <QFontMetrics>
#include <QKeyEvent>

#include <optional>

#include "edit_accessible.h"
#include "text_editing.h"
#include "virtual_keys.h"

using namespace text_editing;

TEdit::TEdit(QWidget* parent) : QLineEdit(parent)
{
    // Every typed character comes through the key events, where the
    // handlers can see and drop it; an input method would bypass them.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    AttachEditAccessibility(*this);
}

std::string TEdit::Text() const
{
    return text().toStdString();
}

// Written by the program, a text shows from its start, the caret before
// its first character and nothing selected; whoever listens hears of it.
void TEdit::SetText(const std::string& text)
{
    const QString written = QString::fromStdString(text);
    setText(written);
    setCursorPosition(0);
    emit Written(written);
}

QRect TEdit::CharacterRect(int index) const
{
    const QString shown = text();
    if (index < 0 || index >= shown.size())
        return {};
    // The line is laid out from the caret: a character lies as far from it
    // as the text between them is wide.
    const QFontMetrics metrics(font());
    const QRect caret = cursorRect();
    const int x = caret.center().x() + metrics.horizontalAdvance(shown.left(index))
        - metrics.horizontalAdvance(shown.left(cursorPosition()));
    const QRect drawn(x, caret.top(), metrics.horizontalAdvance(shown.mid(index, 1)), caret.height());
    return {mapToGlobal(drawn.topLeft()), drawn.size()};
}

bool TEdit::WantsKey(Word key) const
{
    return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
}

void TEdit::DefaultKeyDown(const QKeyEvent& event)
{
    std::optional<QKeyEvent> key = EditingKey(event);
    if (!key)
        return;
    // On one line, Up moves the caret as Left does and Down as Right.
    if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
        const Qt::Key along = key->key() == Qt::Key_Up ? Qt::Key_Left : Qt::Key_Right;
        key.emplace(key->type(), along, key->modifiers(), QString(), key->isAutoRepeat());
    }
    keyPressEvent(&*key);
}

void TEdit::DefaultChar(TChar ch)
{
    switch (ch) {
    case SelectAllChar: selectAll(); return;
    case CopyChar: copy(); return;
    case UndoChar:
        if (!isReadOnly())
            undo();
        return;
    case BackspaceChar:
        if (!isReadOnly())
            backspace();
        return;
    case PasteChar:
        if (!isReadOnly())
            paste();
        return;
    case CutChar:
        if (!isReadOnly())
            cut();
        else
            copy();
        return;
    default: break;
    }
    // Enter, Escape and the other control characters type nothing here.
    if (ch < 32 || ch == 127 || isReadOnly())
        return;
    insert(QString::fromUcs4(&ch, 1));
}

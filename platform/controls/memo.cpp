// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "memo.h"

#include <QKeyEvent>
#include <QTextDocument>

#include "text_editing.h"
#include "virtual_keys.h"

using namespace text_editing;

// A wrapping text editor that takes a key in two steps: DefaultKeyDown acts on the keys EditingKey
// lets through, and DefaultChar carries out the control characters and inserts the others.
TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setTabChangesFocus(true);
    document()->setDocumentMargin(1);
}

void TMemo::SetText(const std::string& text)
{
    setPlainText(QString::fromStdString(text));
}

bool TMemo::WantsKey(Word key) const
{
    // Escape is claimed although DefaultChar drops its character (27), so that the window does not
    // use it as a dialog key.
    return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN || key == VK_RETURN || key == VK_ESCAPE;
}

void TMemo::DefaultKeyDown(const QKeyEvent& event)
{
    if (std::optional<QKeyEvent> key = EditingKey(event))
        keyPressEvent(&*key);
}

void TMemo::DefaultChar(TChar ch)
{
    switch (ch) {
    case SelectAllChar: selectAll(); return;
    case CopyChar: copy(); return;
    case UndoChar: undo(); return;
    case PasteChar: paste(); return;
    case CutChar: cut(); return;
    case ReturnChar: insertPlainText(QStringLiteral("\n")); return;
    case BackspaceChar: {
        // textCursor() returns a copy: the deletion changes the document, and setTextCursor then
        // gives the box the resulting cursor.
        QTextCursor cursor = textCursor();
        if (cursor.hasSelection())
            cursor.removeSelectedText();
        else
            cursor.deletePreviousChar();
        setTextCursor(cursor);
        return;
    }
    default: break;
    }
    // The control characters not handled above type nothing: 10 is dropped, while 13 has already
    // become a line break.
    if (ch < 32 || ch == 127)
        return;
    insertPlainText(QString::fromUcs4(&ch, 1));
}

// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "virtual_keys.h"

#include <QKeyEvent>

#include <array>

namespace {

struct KeyRow {
    int QtKey;
    Word Code;
};

// Keys of the main keyboard and the navigation block. Letters and digits
// are handled by range below; symbol keys get the codes of their usual US
// keys, so that none of them is mistaken for a keypad operator.
constexpr std::array MainKeys{
    KeyRow{Qt::Key_Backspace, VK_BACK},  KeyRow{Qt::Key_Tab, VK_TAB},       KeyRow{Qt::Key_Backtab, VK_TAB},
    KeyRow{Qt::Key_Return, VK_RETURN},   KeyRow{Qt::Key_Enter, VK_RETURN},  KeyRow{Qt::Key_Shift, VK_SHIFT},
    KeyRow{Qt::Key_Control, VK_CONTROL}, KeyRow{Qt::Key_Alt, VK_MENU},      KeyRow{Qt::Key_Escape, VK_ESCAPE},
    KeyRow{Qt::Key_Space, VK_SPACE},     KeyRow{Qt::Key_PageUp, VK_PRIOR},  KeyRow{Qt::Key_PageDown, VK_NEXT},
    KeyRow{Qt::Key_End, VK_END},         KeyRow{Qt::Key_Home, VK_HOME},     KeyRow{Qt::Key_Left, VK_LEFT},
    KeyRow{Qt::Key_Up, VK_UP},           KeyRow{Qt::Key_Right, VK_RIGHT},   KeyRow{Qt::Key_Down, VK_DOWN},
    KeyRow{Qt::Key_Insert, VK_INSERT},   KeyRow{Qt::Key_Delete, VK_DELETE}, KeyRow{Qt::Key_Semicolon, 186},
    KeyRow{Qt::Key_Equal, 187},          KeyRow{Qt::Key_Plus, 187},         KeyRow{Qt::Key_Comma, 188},
    KeyRow{Qt::Key_Minus, 189},          KeyRow{Qt::Key_Period, 190},       KeyRow{Qt::Key_Slash, 191},
    KeyRow{Qt::Key_Asterisk, 56},        KeyRow{Qt::Key_QuoteLeft, 192},    KeyRow{Qt::Key_BracketLeft, 219},
    KeyRow{Qt::Key_Backslash, 220},      KeyRow{Qt::Key_BracketRight, 221}, KeyRow{Qt::Key_Apostrophe, 222},
};

// Keys of the numeric keypad (Qt marks them with the keypad modifier). With
// NumLock off the keypad's keys are navigation keys and reach MainKeys.
constexpr std::array KeypadKeys{
    KeyRow{Qt::Key_Asterisk, VK_MULTIPLY}, KeyRow{Qt::Key_Plus, VK_ADD},      KeyRow{Qt::Key_Minus, VK_SUBTRACT},
    KeyRow{Qt::Key_Period, VK_DECIMAL},    KeyRow{Qt::Key_Comma, VK_DECIMAL}, KeyRow{Qt::Key_Slash, VK_DIVIDE},
    KeyRow{Qt::Key_Enter, VK_RETURN},
};

template <std::size_t N>
Word Lookup(const std::array<KeyRow, N>& table, int key)
{
    // No row holds code 0, so 0 can stand for a key that is not found.
    for (const KeyRow& row : table)
        if (row.QtKey == key)
            return row.Code;
    return 0;
}

bool IsKeypad(const QKeyEvent& event)
{
    return event.modifiers().testFlag(Qt::KeypadModifier);
}

} // namespace

Word VirtualKey(const QKeyEvent& event)
{
    const int key = event.key();
    // Qt gives a keypad key the same key value as its main-keyboard twin, so the keypad must be
    // tried first: plus is 107 here and 187 in MainKeys, the digit 5 is 101 here and 53 below.
    if (IsKeypad(event)) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return Word(VK_NUMPAD0 + (key - Qt::Key_0));
        // A keypad key without a row goes on to the lookups below.
        if (const Word code = Lookup(KeypadKeys, key))
            return code;
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return Word('0' + (key - Qt::Key_0));
    // Qt reports the same key with or without Shift, so "a" and "A" both give 65.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return Word('A' + (key - Qt::Key_A));
    // F1 to F24 give 112 to 135 without a gap.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return Word(VK_F1 + (key - Qt::Key_F1));
    return Lookup(MainKeys, key);
}

TShiftState ShiftStateOf(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers held = event.modifiers();
    unsigned flags = 0;
    if (held.testFlag(Qt::ShiftModifier))
        flags |= ssShift;
    if (held.testFlag(Qt::AltModifier))
        flags |= ssAlt;
    if (held.testFlag(Qt::ControlModifier))
        flags |= ssCtrl;
    return flags;
}

std::optional<TChar> TypedCharacter(const QKeyEvent& event)
{
    const Word code = VirtualKey(event);
    // Tested before the modifiers and the event's text, so a keypad key that Qt reports as a comma
    // types a point too, even with Ctrl held.
    if (code == VK_DECIMAL)
        return TChar('.');
    const bool ctrl = event.modifiers().testFlag(Qt::ControlModifier);
    const bool alt = event.modifiers().testFlag(Qt::AltModifier);
    // Ctrl together with Alt is left to the event's text below, so a character that a layout types
    // with both is kept.
    if (ctrl && !alt) {
        // V is 86, and 86 - 65 + 1 = 22, the paste character.
        if (code >= 'A' && code <= 'Z')
            return TChar(code - 'A' + 1);
        // Ctrl with any other key types nothing. This comes before the switch, so Ctrl+Enter gives
        // no 13.
        return std::nullopt;
    }
    // These are decided by code, not by the event's text, so both Enter keys give 13, and Tab and
    // Backtab both give 9.
    switch (code) {
    case VK_BACK: return TChar(8);
    case VK_RETURN: return TChar(13);
    case VK_ESCAPE: return TChar(27);
    case VK_TAB: return TChar(9);
    default: break;
    }
    // Counting code points lets a character stored as a surrogate pair pass as one. An empty text,
    // as from an arrow key, a text of several characters, and the control characters that remain
    // are all refused.
    const QList<uint> text = event.text().toUcs4();
    if (text.size() != 1 || text.front() < 32 || text.front() == 127)
        return std::nullopt;
    return TChar(text.front());
}

// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader needs of our text boxes (TEdit) beyond what a
// QLineEdit tells: where each character is drawn. The focused one is also
// the box that the program's results are said through (speech.h).
#pragma once

#include <QRect>

class TAccessibleBox {
public:
    // Where a character is drawn, in screen coordinates; empty past the end.
    virtual QRect CharacterRect(int index) const = 0;

protected:
    ~TAccessibleBox() = default;
};

// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader needs of our text boxes (TEdit) beyond what a
// QLineEdit tells: the messages it says while the focus is in the box, and
// where each character is drawn.
#pragma once

#include <QRect>
#include <QString>

#include <optional>

class TAccessibleBox {
public:
    // Has a screen reader say a message while the focus is here: the box's
    // accessible description says it until the focus has left the box.
    virtual void Announce(const QString& message) = 0;
    // What the description says instead of the box's own, if anything.
    virtual const std::optional<QString>& Announcement() const = 0;
    // Where a character is drawn, in screen coordinates; empty past the end.
    virtual QRect CharacterRect(int index) const = 0;

protected:
    ~TAccessibleBox() = default;
};

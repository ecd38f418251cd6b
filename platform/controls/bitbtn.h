// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// TBitBtn: a push button with a glyph. The window's cancel button is what
// Escape presses. A "&" in the caption marks the accelerator letter.
#pragma once

#include <QPushButton>

#include <string>

#include "win_control.h"

class TEventBoundary;

class TBitBtn : public QPushButton, public TWinControl {
    // A meta-object of its own, so that findChild and qobject_cast tell it
    // from any other QPushButton.
    Q_OBJECT

public:
    explicit TBitBtn(QWidget* parent);

    TNotifyEvent OnClick;
    bool Cancel = false;
    // Where OnClick runs, handed in by the form when the application object
    // adopts it. A button of a form no one adopted has none: a failure of
    // its click then ends the program.
    const TEventBoundary* Boundary = nullptr;

    void SetCaption(const std::string& caption);
    // The letter after "&" in the caption, upper-cased; 0 when none.
    TChar Accelerator() const { return AcceleratorChar; }
    // Runs the click handler, as a mouse click, Enter or Space would.
    void Click();

    QWidget* Widget() override { return this; }
    bool WantsKey(Word) const override { return false; }
    void DefaultKeyDown(const QKeyEvent& event) override;
    // A plain letter typed on a button is taken as an accelerator.
    void DefaultChar(TChar ch) override;
    void DefaultKeyUp(Word key) override;

private:
    TChar AcceleratorChar = 0;
};

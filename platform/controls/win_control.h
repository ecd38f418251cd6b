// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What every focusable control offers the keyboard model: its key events,
// its place in the tab order, the keys it takes before the window's dialog
// keys, and its own processing of key-downs, characters and key-ups.
#pragma once

#include "vcl_types.h"

class QKeyEvent;
class QWidget;

class TWinControl {
public:
    virtual ~TWinControl() = default;

    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;
    int TabOrder = 0;

    virtual QWidget* Widget() = 0;

    // Keys the control claims for itself, so the window does not use them
    // as dialog keys (arrows in a text box, Enter and Escape in a memo).
    virtual bool WantsKey(Word key) const = 0;

    // The control's own reaction once the handlers have run.
    virtual void DefaultKeyDown(const QKeyEvent& event) = 0;
    virtual void DefaultChar(TChar ch) = 0;
    virtual void DefaultKeyUp(Word key) = 0;
};

// The window a control sits in, when its letters may be accelerators: a
// plain letter typed on a button clicks the button it names.
class TAcceleratorOwner {
public:
    // Clicks the button whose accelerator is this letter; true if one was.
    virtual bool Accelerator(TChar ch) = 0;

protected:
    ~TAcceleratorOwner() = default;
};

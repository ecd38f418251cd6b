// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// TEdit: a single-line text box. Its text is read and written whole; its
// key events follow the keyboard model (key-down, character, key-up).
#pragma once

#include <QLineEdit>

#include <string>

#include "win_control.h"

class TEdit : public QLineEdit, public TWinControl {
public:
    explicit TEdit(QWidget* parent);

    std::string Text() const;
    void SetText(const std::string& text);

    QWidget* Widget() override { return this; }
    bool WantsKey(Word key) const override;
    void DefaultKeyDown(const QKeyEvent& event) override;
    void DefaultChar(TChar ch) override;
    void DefaultKeyUp(Word) override {}
};

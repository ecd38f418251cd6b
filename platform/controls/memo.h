// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// TMemo: a multi-line text box that wraps its lines, takes Enter as a new
// line and ignores Escape; Tab still moves the focus on.
#pragma once

#include <QPlainTextEdit>

#include <string>

#include "win_control.h"

class TMemo : public QPlainTextEdit, public TWinControl {
    // A meta-object of its own, so that findChild and qobject_cast tell it
    // from any other QPlainTextEdit.
    Q_OBJECT

public:
    explicit TMemo(QWidget* parent);

    void SetText(const std::string& text);

    QWidget* Widget() override { return this; }
    bool WantsKey(Word key) const override;
    void DefaultKeyDown(const QKeyEvent& event) override;
    void DefaultChar(TChar ch) override;
    void DefaultKeyUp(Word) override {}
};

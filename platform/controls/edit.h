// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// TEdit: a single-line text box. Its text is read and written whole; its
// key events follow the keyboard model (key-down, character, key-up). A
// screen reader reads it through an interface of our own (edit_accessible.h),
// and hears what the program writes into it through the speech, which the
// application object connects to Written.
#pragma once

#include <QLineEdit>

#include <string>

#include "accessible_box.h"
#include "win_control.h"

class TEdit : public QLineEdit, public TWinControl, public TAccessibleBox {
    // A meta-object of its own, so that findChild and qobject_cast tell it
    // from any other QLineEdit.
    Q_OBJECT

public:
    explicit TEdit(QWidget* parent);

    std::string Text() const;
    void SetText(const std::string& text);

    QWidget* Widget() override { return this; }
    bool WantsKey(Word key) const override;
    void DefaultKeyDown(const QKeyEvent& event) override;
    void DefaultChar(TChar ch) override;
    void DefaultKeyUp(Word) override {}

    QRect CharacterRect(int index) const override;

signals:
    // A text the program wrote (SetText), as the box shows it.
    void Written(const QString& text);
};

// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// TLabel: a line of text drawn on the window, opaque, never focused.
#pragma once

#include <QLabel>

#include <string>

class TLabel : public QLabel {
    // A meta-object of its own, so that findChild and qobject_cast tell it
    // from any other QLabel.
    Q_OBJECT

public:
    explicit TLabel(QWidget* parent);

    void SetCaption(const std::string& caption);
    bool AutoSize = true; // when on, the label takes the size of its text
};

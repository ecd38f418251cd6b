// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "label.h"

// A plain-text label without margin or indent, so that its text starts in the top left corner.
TLabel::TLabel(QWidget* parent) : QLabel(parent)
{
    setAutoFillBackground(true);
    setMargin(0);
    setIndent(0);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::NoFocus);
}

void TLabel::SetCaption(const std::string& caption)
{
    setText(QString::fromStdString(caption));
    // Measured with the font of the moment: a later font change needs another adjustSize.
    if (AutoSize)
        adjustSize();
}

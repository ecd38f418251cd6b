// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "bitbtn.h"

#include <QKeyEvent>

#include "event_boundary.h"
#include "virtual_keys.h"

TBitBtn::TBitBtn(QWidget* parent) : QPushButton(parent)
{
    setAutoDefault(false);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QPushButton::clicked, this, [this] {
        if (!OnClick)
            return;
        const TEventBoundary unadopted;
        (Boundary ? *Boundary : unadopted).Run([this] { OnClick(this); });
    });
}

void TBitBtn::SetCaption(const std::string& caption)
{
    setText(QString::fromStdString(caption));
    // The keyboard model handles the accelerator itself (Alt+letter, or the
    // plain letter on a button); Qt's own mnemonic shortcut would bypass it.
    setShortcut(QKeySequence());
    AcceleratorChar = 0;
    const std::size_t amp = caption.find('&');
    if (amp != std::string::npos && amp + 1 < caption.size()) {
        const char letter = caption[amp + 1];
        AcceleratorChar = TChar(letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A' : letter);
    }
}

void TBitBtn::Click()
{
    click();
}

void TBitBtn::DefaultKeyDown(const QKeyEvent& event)
{
    if (VirtualKey(event) == VK_SPACE && !event.isAutoRepeat())
        setDown(true);
}

void TBitBtn::DefaultKeyUp(Word key)
{
    // Space clicks at its release, as a pressed-in button pops back out.
    if (key == VK_SPACE && isDown()) {
        setDown(false);
        Click();
    }
}

void TBitBtn::DefaultChar(TChar ch)
{
    if (auto* owner = dynamic_cast<TAcceleratorOwner*>(window()))
        owner->Accelerator(ch);
}

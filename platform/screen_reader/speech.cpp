// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "speech.h"

#include <QApplication>
#include <QStringList>

#include "accessible_box.h"
#include "speaker.h"

void TSpeech::Paused()
{
    SayPending();
}

void TSpeech::Failed()
{
    Boxes.clear();
}

void TSpeech::Written(QWidget& box, const QString& text)
{
    if (KeysOpen == 0 || Quiet > 0)
        return;
    for (auto& [written, last] : Boxes)
        if (written == &box) {
            last = text;
            return;
        }
    Boxes.emplace_back(&box, text);
}

// The focused box speaks for all, as a screen reader follows the focus;
// with the focus on no box, nothing is said.
void TSpeech::SayPending()
{
    const auto boxes = std::exchange(Boxes, {});
    QWidget* focused = QApplication::focusWidget();
    if (!dynamic_cast<TAccessibleBox*>(focused))
        return;
    QStringList said;
    for (const auto& [box, text] : boxes) {
        if (!box || text.isEmpty())
            continue;
        said << (box == focused ? text : box->accessibleName() + QLatin1Char(' ') + text);
    }
    if (!said.isEmpty())
        speaker::Say(*focused, said.join(QLatin1String(", ")));
}

TSpeech::KeyHandling::KeyHandling(TSpeech& speech) : Speech(speech)
{
    ++Speech.KeysOpen;
}

TSpeech::KeyHandling::~KeyHandling()
{
    if (--Speech.KeysOpen == 0)
        Speech.SayPending();
}

TSpeech::NotAResult::NotAResult(TSpeech& speech) : Speech(speech)
{
    ++Speech.Quiet;
}

TSpeech::NotAResult::~NotAResult()
{
    --Speech.Quiet;
}

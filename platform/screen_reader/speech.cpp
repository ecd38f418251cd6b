// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "speech.h"

#include <QApplication>
#include <QStringList>

#include "accessible_box.h"
#include "speaker.h"

namespace {

TSpeech* Program = nullptr;

} // namespace

// The reports of the lower rooms, to the program's speech when there is one
// (a control may live without an application, as in a test of it alone).
class SpeechReports {
public:
    static void KeyBegun()
    {
        if (Program)
            Program->KeyBegun();
    }
    static void KeyEnded()
    {
        if (Program)
            Program->KeyEnded();
    }
    static void Quiet(int change)
    {
        if (Program)
            Program->Quiet += change;
    }
    static void Written(QWidget& box, const QString& text)
    {
        if (Program)
            Program->Written(box, text);
    }
};

TSpeech::TSpeech()
{
    Program = this;
}

TSpeech::~TSpeech()
{
    if (Program == this)
        Program = nullptr;
}

void TSpeech::Paused()
{
    SayPending();
}

void TSpeech::Failed()
{
    Boxes.clear();
}

void TSpeech::KeyBegun()
{
    ++KeysOpen;
}

void TSpeech::KeyEnded()
{
    if (--KeysOpen == 0)
        SayPending();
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

namespace speech {

KeyHandling::KeyHandling()
{
    SpeechReports::KeyBegun();
}

KeyHandling::~KeyHandling()
{
    SpeechReports::KeyEnded();
}

NotAResult::NotAResult()
{
    SpeechReports::Quiet(+1);
}

NotAResult::~NotAResult()
{
    SpeechReports::Quiet(-1);
}

void Written(QWidget& box, const QString& text)
{
    SpeechReports::Written(box, text);
}

} // namespace speech

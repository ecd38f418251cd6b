// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "announcements.h"

#include <QApplication>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <utility>
#include <vector>

#include "accessible_box.h"

namespace announcements {

namespace {

// The nested scopes share this state: KeysOpen and Quiet are depths, not flags, so an inner scope
// that closes leaves the outer one in force.
struct Results {
    int KeysOpen = 0;
    int Quiet = 0;
    bool Enter = false; // the outermost key

    // Each box once, in the order first written, with its last text.
    std::vector<std::pair<QPointer<QWidget>, QString>> Boxes;
};

Results& Pending()
{
    static Results results;
    return results;
}

} // namespace

KeyHandling::KeyHandling(bool enter)
{
    // Just the step from 0 to 1 records Enter, so a nested key leaves the outermost one's value
    // for SayPending.
    if (Pending().KeysOpen++ == 0)
        Pending().Enter = enter;
}

KeyHandling::~KeyHandling()
{
    if (--Pending().KeysOpen == 0)
        SayPending();
}

NotAResult::NotAResult()
{
    ++Pending().Quiet;
}

NotAResult::~NotAResult()
{
    --Pending().Quiet;
}

void Written(QWidget& box, const QString& text)
{
    Results& results = Pending();
    if (results.KeysOpen == 0 || results.Quiet > 0)
        return;
    // A rewritten box keeps its place and takes the new text: A=1, B=2, A=3 leaves A 3, then B 2.
    for (auto& [written, last] : results.Boxes)
        if (written == &box) {
            last = text;
            return;
        }
    results.Boxes.emplace_back(&box, text);
}

void SayPending()
{
    // Emptied before the focus is looked at: with the focus on no box, the results are dropped
    // rather than kept for the next key.
    const auto boxes = std::exchange(Pending().Boxes, {});
    QWidget* focused = QApplication::focusWidget();
    auto* speaker = dynamic_cast<TAccessibleBox*>(focused);
    if (!speaker)
        return;
    QStringList said;
    for (const auto& [box, text] : boxes) {
        // The QPointer is null once its box has been destroyed, which may happen between the
        // writing and the saying.
        if (!box || text.isEmpty() || (box == focused && Pending().Enter))
            continue;
        said << (box == focused ? text : box->accessibleName() + QLatin1Char(' ') + text);
    }
    if (!said.isEmpty())
        speaker->Announce(said.join(QLatin1String(", ")));
}

void Discard()
{
    Pending().Boxes.clear();
}

} // namespace announcements

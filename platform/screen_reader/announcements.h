// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Results heard once: what the program writes into its text boxes while it
// handles a key is said by a screen reader right after that key, the box's
// name first when the focus is elsewhere ("Montant en euros 15.24"). The
// focused box carries the words (TAccessibleBox::Announce). Only the last text each
// box received is said, and an emptied box says nothing: a key that clears
// or writes nothing adds nothing to what is heard.
#pragma once

#include <QString>

class QWidget;

namespace announcements {

// Open while a key is handled at its press: the texts written meanwhile are
// that key's results. Scopes nest (a key handled while a handler shows its
// pending messages); the outermost says the results as it closes. Text that
// the main block's Enter writes into the focused box is not said here: Orca
// takes it for text completed by that key and says it itself, once (it
// does not for the keypad's Enter).
class KeyHandling {
public:
    explicit KeyHandling(bool enter);
    ~KeyHandling();
    KeyHandling(const KeyHandling&) = delete;
    KeyHandling& operator=(const KeyHandling&) = delete;
};

// Writes made while it lives are no key's result, as the reset of the boxes
// when a window becomes active again.
class NotAResult {
public:
    NotAResult();
    ~NotAResult();
    NotAResult(const NotAResult&) = delete;
    NotAResult& operator=(const NotAResult&) = delete;
};

// A box's text as the program wrote it.
void Written(QWidget& box, const QString& text);

// Says at once the results written so far: a message the program shows
// while it pauses is heard while it shows.
void SayPending();

// A handler failed: the failure report is what is heard, and nothing it
// wrote before failing is said later.
void Discard();

} // namespace announcements

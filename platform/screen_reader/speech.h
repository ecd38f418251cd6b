// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the program says to a screen reader, and when: the one place where
// that is decided. The application object owns the TSpeech and hands it to
// those who report to it: the keyboard model opens a KeyHandling for each
// key, the boxes' Written signal is connected to Written, and the
// application object itself tells of its pauses, failures and resets.
//
// A result is the text the program writes into a box while it handles a
// key. It is said right after that key, the box's name first when the focus
// is elsewhere ("Montant en euros 15.24"), every Enter alike. Only the last
// text each box received is said, and an emptied box says nothing: a key
// that clears or writes nothing adds nothing to what is heard. A message
// shown while the program pauses is heard while it shows; a failure's
// report is heard instead of what the failing handler wrote; the reset of
// the boxes when a window becomes active is no result.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <utility>
#include <vector>

class TSpeech {
public:
    TSpeech() = default;
    TSpeech(const TSpeech&) = delete;
    TSpeech& operator=(const TSpeech&) = delete;

    // A box's text as the program wrote it.
    void Written(QWidget& box, const QString& text);

    // The program's moments.
    void Paused(); // the handler shows its pending messages: say the results now
    void Failed(); // the failure report is what is heard

    // Open while a key is handled at its press, the box's own handling of
    // it included: the texts written meanwhile are that key's results, said
    // as the outermost scope closes (a key handled while a handler shows its
    // pending messages nests in it).
    class KeyHandling {
    public:
        explicit KeyHandling(TSpeech& speech);
        ~KeyHandling();
        KeyHandling(const KeyHandling&) = delete;
        KeyHandling& operator=(const KeyHandling&) = delete;

    private:
        TSpeech& Speech;
    };

    // Writes made while it lives are no key's result.
    class NotAResult {
    public:
        explicit NotAResult(TSpeech& speech);
        ~NotAResult();
        NotAResult(const NotAResult&) = delete;
        NotAResult& operator=(const NotAResult&) = delete;

    private:
        TSpeech& Speech;
    };

private:
    void SayPending();

    int KeysOpen = 0;
    int Quiet = 0;
    // Each box once, in the order first written, with its last text.
    std::vector<std::pair<QPointer<QWidget>, QString>> Boxes;
};

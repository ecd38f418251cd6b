// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The keyboard model of the windows, on top of Qt's key events:
//  1. dialog keys first (Tab, Escape, Enter, arrows on a button): a key the
//     window takes reaches no key handler;
//  2. otherwise the key's character is queued for the focused control
//     before its key-down handler runs, so that handling the pending
//     messages inside that handler delivers the character first; then the
//     key-down handler, then the control's own key-down processing (caret
//     moves, Delete), skipped when the handler failed;
//  3. the queued character goes through the key-press handler, which may
//     drop it, then the control's own character processing;
//  4. the key-up handler at the release, once per physical press, for the
//     control focused at the release. A key whose press went elsewhere (the
//     failure report box, which it closed) has no key-up here.
// A queued character is delivered before any later key event, as typed-
// ahead keys must not overtake it. Every handler runs through the event
// boundary, and the speech hears of each key-down; the application object
// hands both in.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <deque>
#include <set>

#include "vcl_types.h"

class QKeyEvent;
class TEventBoundary;
class TSpeech;
class TWinControl;

class KeyboardModel : public QObject {
public:
    KeyboardModel(const TEventBoundary& boundary, TSpeech& speech);
    ~KeyboardModel() override;

    // Delivers the queued characters, in the order typed.
    void DeliverCharacters();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    struct QueuedChar {
        QPointer<QWidget> Target;
        TWinControl* Control;
        TChar Ch;
        bool WithAlt;
    };

    bool KeyDown(QWidget* widget, QKeyEvent& event);
    bool KeyUp(QWidget* widget, QKeyEvent& event);
    void DeliverCharacter(const QueuedChar& queued);

    const TEventBoundary& Boundary;
    TSpeech& Speech;
    std::deque<QueuedChar> Pending;
    std::set<quint64> Pressed;
};

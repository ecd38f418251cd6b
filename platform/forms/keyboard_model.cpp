// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keyboard_model.h"

#include <QApplication>
#include <QKeyEvent>

#include "event_boundary.h"
#include "form.h"
#include "speech.h"
#include "virtual_keys.h"
#include "win_control.h"

namespace {

const QEvent::Type DeliverCharactersEvent = QEvent::Type(QEvent::registerEventType());

TForm* FormOf(QWidget* widget)
{
    return widget ? dynamic_cast<TForm*>(widget->window()) : nullptr;
}

// One physical key: its scan code when the platform gives one, else its
// key code with the keypad apart.
quint64 PhysicalKey(const QKeyEvent& event)
{
    if (event.nativeScanCode() != 0)
        return event.nativeScanCode();
    const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
    return (quint64(keypad) << 40) | (quint64(1) << 41) | quint64(uint(event.key()));
}

} // namespace

KeyboardModel::KeyboardModel(const TEventBoundary& boundary, TSpeech& speech) : Boundary(boundary), Speech(speech)
{
    qApp->installEventFilter(this);
}

KeyboardModel::~KeyboardModel()
{
    qApp->removeEventFilter(this);
}

bool KeyboardModel::eventFilter(QObject* watched, QEvent* event)
{
    // Key events reach the window's QWindow first, then the focused widget;
    // only the widget's delivery counts.
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // No Qt shortcut may take a key from the model.
        if (FormOf(widget)) {
            event->accept();
            return true;
        }
        return false;
    case QEvent::KeyPress: return KeyDown(widget, static_cast<QKeyEvent&>(*event));
    case QEvent::KeyRelease: return KeyUp(widget, static_cast<QKeyEvent&>(*event));
    default: return false;
    }
}

void KeyboardModel::customEvent(QEvent* event)
{
    if (event->type() == DeliverCharactersEvent)
        DeliverCharacters();
}

bool KeyboardModel::KeyDown(QWidget* widget, QKeyEvent& event)
{
    TForm* form = FormOf(widget);
    if (!form) {
        Pressed.erase(PhysicalKey(event));
        return false;
    }
    DeliverCharacters();
    Pressed.insert(PhysicalKey(event));

    auto* control = dynamic_cast<TWinControl*>(widget);
    const Word code = VirtualKey(event);
    const TShiftState shift = ShiftStateOf(event);
    if (form->DialogKey(control, code, shift) || !control)
        return true;

    if (const std::optional<TChar> ch = TypedCharacter(event)) {
        Pending.push_back({widget, control, *ch, shift.Contains(ssAlt)});
        QCoreApplication::postEvent(this, new QEvent(DeliverCharactersEvent));
    }
    Word key = code;
    // What the handler writes is said once the box has moved its caret too,
    // so that the caret's echo does not cut the result short.
    const TSpeech::KeyHandling results(Speech);
    const bool handled = !control->OnKeyDown || Boundary.Run([&] { control->OnKeyDown(widget, key, shift); });
    if (handled && key != 0)
        control->DefaultKeyDown(event);
    return true;
}

bool KeyboardModel::KeyUp(QWidget* widget, QKeyEvent& event)
{
    TForm* form = FormOf(widget);
    if (!form) {
        Pressed.erase(PhysicalKey(event));
        return false;
    }
    DeliverCharacters();
    // Auto-repeat gives repeated presses but a single release.
    if (event.isAutoRepeat() || Pressed.erase(PhysicalKey(event)) == 0)
        return true;

    auto* control = dynamic_cast<TWinControl*>(widget);
    if (!control)
        return true;
    Word key = VirtualKey(event);
    const TShiftState shift = ShiftStateOf(event);
    const bool handled = !control->OnKeyUp || Boundary.Run([&] { control->OnKeyUp(widget, key, shift); });
    if (handled && key != 0)
        control->DefaultKeyUp(key);
    return true;
}

void KeyboardModel::DeliverCharacters()
{
    while (!Pending.empty()) {
        const QueuedChar queued = Pending.front();
        Pending.pop_front();
        DeliverCharacter(queued);
    }
}

void KeyboardModel::DeliverCharacter(const QueuedChar& queued)
{
    if (!queued.Target)
        return;
    // With Alt held a letter is an accelerator, never typed.
    if (queued.WithAlt) {
        if (TForm* form = FormOf(queued.Target))
            form->Accelerator(queued.Ch);
        return;
    }
    TWinControl* control = queued.Control;
    TChar ch = queued.Ch;
    if (control->OnKeyPress && !Boundary.Run([&] { control->OnKeyPress(queued.Target, ch); }))
        return;
    if (ch != 0)
        control->DefaultChar(ch);
}

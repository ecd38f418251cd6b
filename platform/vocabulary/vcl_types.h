// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The small vocabulary the windows are written in: senders, key codes,
// modifier sets, colours, and the event signatures of the controls.
#pragma once

#include <cstdint>
#include <functional>

class QObject;

using TObject = QObject;
using Word = std::uint16_t;
using TChar = char32_t; // one typed character; 0 drops it

// Modifier keys held while a key event happens.
enum TShiftFlag : unsigned { ssShift = 1u, ssAlt = 2u, ssCtrl = 4u };

class TShiftState {
public:
    constexpr TShiftState() = default;
    constexpr TShiftState(unsigned flags) : Flags(flags) {}
    constexpr bool Contains(TShiftFlag flag) const { return (Flags & flag) != 0; }
    constexpr bool Empty() const { return Flags == 0; }

private:
    unsigned Flags = 0;
};

// Colours as 0xRRGGBB.
using TColor = std::uint32_t;
inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clRed = 0xFF0000;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0xFFFF00;
inline constexpr TColor clBlue = 0x0000FF;
inline constexpr TColor clSilver = 0xC0C0C0;
// Linux has no desktop colour setting; the classic desktop teal serves.
inline constexpr TColor clBackground = 0x3A6EA5;
inline constexpr TColor clWindowText = 0x000000;
inline constexpr TColor clBtnFace = 0xD4D0C8;

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TKeyEvent = std::function<void(TObject* Sender, Word& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject* Sender, TChar& Key)>;

// Binds a member handler of a window to a control's event, as a window
// description binds events by handler name.
template <class Form, class... Args>
auto Bind(Form* form, void (Form::*handler)(Args...))
{
    return [form, handler](Args... args) { (form->*handler)(std::forward<Args>(args)...); };
}

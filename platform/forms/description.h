// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Window descriptions: a window and its controls as data, one row a
// control, in creation order, read by one function that builds them. The
// tables in calculator/ and help/ are the single place to compare with the
// designed layout.
#pragma once

#include <string_view>

#include "form.h"
#include "look.h"

enum class TControlClass { Label, Edit, Memo, BitBtn };

// A button's kind gives it a role: the cancel kind makes it the button that
// Escape presses; the others give it none (the glyph is a column apart).
enum class TBitBtnKind { bkCustom, bkCancel, bkHelp };

struct TControlDesc {
    const char* Name;
    TControlClass Class;
    int Left, Top, Width, Height;
    TColor Color; // background
    TFontDesc Font;
    std::string_view Text; // caption, text, or memo lines separated by "\n"
    bool AutoSize = false; // labels only: the label takes its text's size
    bool ReadOnly = false;
    int TabOrder = -1; // -1 for labels, which never take the focus
    TBitBtnKind Kind = TBitBtnKind::bkCustom;
    const char* Glyph = nullptr; // resource path of a button's image
};

// What a screen reader says of a control, in French: its name and what it is
// for. Labels have none: their own text is what is spoken, so a name would
// hide what they show (the operator sign of the calculator's display).
struct TSpeechDesc {
    const char* Name; // component name
    std::string_view AccessibleName;
    std::string_view Description;
};

struct TFormDesc {
    const char* Name;
    std::string_view Caption;
    int Left, Top, Width, Height; // outer bounds, frame and title included
    TPosition Position;
    TColor Color;
    TFontDesc Font;
    const char* Icons[3]; // resource paths of the window icon's images
};

// Gives the form its properties, creates its controls in order and gives
// them what a screen reader says of them. Each control's object name is its
// component name. Every control but the labels needs a speech row, and a
// row for a label or for no control at all is refused, as is AutoSize on
// anything but a label: each is a damaged description and fails at once.
void BuildForm(TForm& form, const TFormDesc& desc, const TControlDesc* controls, std::size_t count,
               const TSpeechDesc* speech, std::size_t speechCount);

template <std::size_t N, std::size_t S>
void BuildForm(TForm& form, const TFormDesc& desc, const TControlDesc (&controls)[N], const TSpeechDesc (&speech)[S])
{
    BuildForm(form, desc, controls, N, speech, S);
}

// The control of that name, of the expected class; a description that does
// not hold it is a damaged program and fails at once.
template <class Control>
Control* Component(TForm& form, const char* name);

// Window descriptions: a window and its controls as data, one row a
// control, in creation order, read by one function that builds them. The
// tables in calculator/ and help/ are the single place to compare with the
// designed layout.
#pragma once

#include <string_view>

#include "bitbtn.h"
#include "form.h"
#include "look.h"

enum class TControlClass { Label, Edit, Memo, BitBtn };

struct TControlDesc {
    const char* Name;
    TControlClass Class;
    int Left, Top, Width, Height;
    TColor Color;          // background
    TFontDesc Font;
    std::string_view Text; // caption, text, or memo lines separated by "\n"
    bool AutoSize = false;
    bool ReadOnly = false;
    int TabOrder = -1;     // -1 for labels, which never take the focus
    TBitBtnKind Kind = TBitBtnKind::bkCustom;
    const char* Glyph = nullptr;  // resource path of a button's image
};

struct TFormDesc {
    const char* Name;
    std::string_view Caption;
    int Left, Top, Width, Height;  // outer bounds, frame and title included
    TPosition Position;
    TColor Color;
    TFontDesc Font;
    const char* Icons[3];  // resource paths of the window icon's images
};

// Gives the form its properties and creates its controls in order. Each
// control's object name is its component name.
void BuildForm(TForm& form, const TFormDesc& desc, const TControlDesc* controls, std::size_t count);

template <std::size_t N>
void BuildForm(TForm& form, const TFormDesc& desc, const TControlDesc (&controls)[N])
{
    BuildForm(form, desc, controls, N);
}

// The control of that name, of the expected class; a description that does
// not hold it is a damaged program and fails at once.
template <class Control>
Control* Component(TForm& form, const char* name);

// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Fonts and colours of the controls, from the names the window descriptions
// use to what a Linux desktop has.
#pragma once

#include "vcl_types.h"

class QWidget;

struct TFontDesc {
    const char* Name; // face as designed, e.g. "MS Sans Serif"
    int Height;       // character height in pixels
    TColor Color;
    bool Bold = false;
};

// Gives a widget its font, text colour and background colour. The font is
// the installed face nearest to the designed one, at the same pixel height:
// Liberation Sans for "MS Sans Serif", Liberation Serif for "Times New
// Roman", Dancing Script for "Papyrus".
void ApplyLook(QWidget& widget, const TFontDesc& font, TColor background);

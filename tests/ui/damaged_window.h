// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A window that cannot be built, as a damaged program file would give: its
// description claims AutoSize for a text box, which BuildForm refuses at
// once. The control's name holds markup, which the start-up failure box
// must show as it is.
#pragma once

#include "application.h"
#include "calckey.h"
#include "description.h"
#include "test_sheets.h"

class TDamaged : public TForm {
public:
    TDamaged()
    {
        static const TFormDesc sheet = TestSheet("Damaged", "Abîmée");
        static const TControlDesc box[] = {SelfSizingBox("<b>Box</b>")};
        static const TSpeechDesc speech[] = {{"<b>Box</b>", "Montant", ""}};
        BuildForm(*this, sheet, box, speech);
    }
};

// What the start-up box then says.
inline constexpr const char* DamagedWindowMessage = "Control Damaged.<b>Box</b>: only a label sizes itself.";

// The program's windows with the help window damaged: the main window is
// built, then the second window fails.
inline void CreateDamagedWindows(TApplication& application)
{
    Calckey = application.CreateForm<TCalckey>();
    application.CreateForm<TDamaged>();
}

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

class TDamaged : public TForm {
public:
    TDamaged()
    {
        static const TFormDesc sheet{"Damaged",
                                     "Abîmée",
                                     0,
                                     0,
                                     200,
                                     100,
                                     TPosition::poDesigned,
                                     0xFFFFFF,
                                     {"MS Sans Serif", 11, clWindowText},
                                     {nullptr, nullptr, nullptr}};
        static const TControlDesc box[] = {
            {"<b>Box</b>",
             TControlClass::Edit,
             8,
             8,
             81,
             24,
             0xFFFFFF,
             {"MS Sans Serif", 15, clWindowText, true},
             "",
             true,
             false,
             0},
        };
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

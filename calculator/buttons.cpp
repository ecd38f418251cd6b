// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "aide.h"
#include "application.h"
#include "calckey.h"

void TCalckey::BitBtn1Click(TObject*)
{
    Application->Terminate();
}

void TCalckey::BitBtn2Click(TObject*)
{
    Aid->Show();
}

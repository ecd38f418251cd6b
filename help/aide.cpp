// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "aide.h"

void TAid::BitBtn1Click(TObject*)
{
    Aid->Hide();
}

// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The help window: one fixed page of help in French, shown beside the main
// window and only ever hidden, so it keeps its place, size and text.
#pragma once

#include "bitbtn.h"
#include "form.h"
#include "label.h"
#include "memo.h"

class TAid : public TForm {
public:
    TAid();

    TMemo* Memo1;
    TLabel* Label1;
    TLabel* Label2;
    TBitBtn* BitBtn1;

    void BitBtn1Click(TObject* Sender);
};

extern TAid* Aid;

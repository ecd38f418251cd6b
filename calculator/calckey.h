// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window: the calculator display, the franc and euro boxes, the
// change computation, the key legends, and the Quit and Help buttons. It
// holds every piece of the calculator's and the conversions' state.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "bitbtn.h"
#include "edit.h"
#include "form.h"
#include "label.h"
#include "memo.h"

class TCalckey : public TForm {
    friend class CalckeyProbe; // lets the tests read and set the fields

public:
    TCalckey();

    TEdit* Edit;      // calculator display and entry
    TLabel* Label1;   // the last operator or command key
    TEdit* Franc;     // franc amount
    TEdit* Euro;      // euro amount
    TMemo* Memo1;     // legend of the calculator keys
    TBitBtn* BitBtn1; // Quit
    TEdit* Total;     // amount received, in francs
    TEdit* Rendu;     // change to give back, in euros (read-only)
    TLabel* Label12;  // caption above Total
    TLabel* Label13;  // caption above Rendu
    TMemo* Memo2;     // legend of the conversion arrows
    TMemo* Memo3;     // legend of the down arrow
    TBitBtn* BitBtn2; // Help

private:
    double EditValue = 0;       // the entry in Edit, as read at the last key release
    double Operand = 0;         // first operand of the pending operation
    double ResultValue = 0;     // last calculator result
    double EuroValue = 0;       // euro amount
    double FrancValue = 0;      // franc amount
    double RenduValue = 0;      // change to give back, in euros
    double TotalValue = 0;      // amount received, in francs then in euros
    std::int32_t Operation = 0; // pending: 0 none, 1 +, 2 -, 3 *, 4 /
    std::int32_t PointPos = 0;  // first "." in a work text, from 1; 0 if none
    std::int32_t DigitPos = 0;  // position of the third decimal in a work text
    std::int32_t Digit = 0;     // the decimal digit the rounding examines
    std::string DisplayFormat;  // display pattern of results, "#.##"
    std::string EuroText;       // work text of the francs-to-euros conversion
    std::string FrancText;      // work text of the euros-to-francs conversion
    std::string TotalText;      // work text of the change computation
    std::string DigitText;      // scratch digit of the two-decimal rounding

public:
    void EditKeyPress(TObject* Sender, TChar& Key);
    void EditKeyDown(TObject* Sender, Word& Key, TShiftState Shift);
    void FormActivate(TObject* Sender);
    void EditKeyUp(TObject* Sender, Word& Key, TShiftState Shift);
    void Msge(const std::string& Text);
    void FrancChange();
    void EuroChange();
    void TotalChange();
    void BitBtn1Click(TObject* Sender);
    void BitBtn2Click(TObject* Sender);

    // How long a transient message stays in the display; the UI is blocked
    // meanwhile. Tests that storm the window shorten it.
    static inline std::chrono::milliseconds MessagePause{1500};

private:
    void OperatorStep(const char* symbol, std::int32_t operation);
    void EqualsStep();
    void TwoDecimals(std::string& W);
};

extern TCalckey* Calckey;

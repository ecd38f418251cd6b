// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Franc-euro conversion and the change to give back. Every step is done in
// extended and rounded to a double only where it is stored into a field; the
// next step starts from the stored double. 35 euros show why: their franc
// amount is the double just below 229.58495, so the extended product by
// 10000 falls just below the half and the box shows 229.58, not 229.59.
#include "amount_text.h"
#include "calckey.h"

using namespace zelvar;

namespace {

// Francs to one euro: the extended value nearest to 6.55957.
constexpr Extended Rate = 6.55957L;

} // namespace

void TCalckey::FrancChange()
{
    Euro->SetText("");
    const Currency francs = StrToCurr(Franc->Text());
    FrancValue = CurrToDouble(francs);
    EuroValue = StoreDouble(Div(FrancValue, Rate));
    EuroText = CurrToStr(FloatToCurr(EuroValue));
    TwoDecimals(EuroText);
    Euro->SetText(EuroText);
}

void TCalckey::EuroChange()
{
    Franc->SetText("");
    const Currency euros = StrToCurr(Euro->Text());
    EuroValue = CurrToDouble(euros);
    FrancValue = StoreDouble(Mul(Rate, EuroValue));
    FrancText = CurrToStr(FloatToCurr(FrancValue));
    TwoDecimals(FrancText);
    Franc->SetText(FrancText);
}

// The change is computed against EuroValue as it stands: the price as the
// Euro box showed it at the last key release.
void TCalckey::TotalChange()
{
    const Currency received = StrToCurr(Total->Text());
    TotalValue = CurrToDouble(received);
    TotalValue = StoreDouble(Div(TotalValue, Rate));
    TotalText = CurrToStr(FloatToCurr(TotalValue));
    TwoDecimals(TotalText);
    TotalValue = CurrToDouble(StrToCurr(TotalText));
    RenduValue = StoreDouble(Sub(TotalValue, EuroValue));
    Rendu->SetText(CurrToStr(FloatToCurr(RenduValue)));
}

// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "currency.h"

#include "errors.h"
#include "extended.h"
#include "round_half_even.h"

namespace zelvar {

double CurrToDouble(Currency amount)
{
    // An int64 is exact in extended; the quotient is rounded once, then once
    // more into the double.
    return StoreDouble(Div(static_cast<Extended>(amount.TenThousandths), CurrencyScale));
}

Currency FloatToCurr(double value)
{
    // Kept in extended: rounding the product to a double first could turn
    // 2295849.49999... into an exact half.
    const Extended scaled = Mul(value, CurrencyScale);
    const auto tenThousandths = RoundHalfEvenToInt64(scaled);
    if (!tenThousandths)
        throw EInvalidOp();
    return Currency{*tenThousandths};
}

} // namespace zelvar

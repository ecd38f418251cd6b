// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The currency amount: a signed 64-bit count of ten-thousandths, from
// -922337203685477.5808 to 922337203685477.5807 units.
#pragma once

#include <cstdint>

namespace zelvar {

struct Currency {
    std::int64_t TenThousandths = 0;
    friend bool operator==(Currency, Currency) = default;
};

inline constexpr std::int64_t CurrencyScale = 10000;

// The amount divided by 10000 in extended, rounded once into a double:
// 152449 gives 15.2449 (the double nearest to it).
double CurrToDouble(Currency amount);

// The amount times 10000 in extended (never rounded to a double first),
// rounded to the nearest integer with an exact half going to the even one.
// Outside the 64-bit range (or NaN/infinite): EInvalidOp.
// 15.24490172... gives 152449; 229.58495 (held as 229.584949999...) gives
// 2295849 (a product rounded to a double would be the tie 2295849.5);
// 0.03125 gives 312 and 0.09375 gives 938 (exact halves, to even).
// 922337203685477.5 gives 9223372036854775000; the next double,
// 922337203685477.625, raises EInvalidOp.
Currency FloatToCurr(double value);

} // namespace zelvar

// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The decimal digits of a double, as the number-to-text conversions see them.
// Internal to the run-time.
#pragma once

#include <string>

namespace zelvar {

// value = 0.D1D2D3... x 10^Exponent, D1 not zero; Digits has no trailing
// zeros and is empty only for zero.
struct DecimalDigits {
    std::string Digits;
    int Exponent = 0;
};

// The magnitude's exact decimal expansion cut after the 18th significant
// digit, never rounded there. The double nearest 0.1 is
// 0.1000000000000000055511151231257827... -> {"100000000000000005", 0};
// 2.005 is held as 2.00499999999999989341... -> {"200499999999999989", 1};
// 1234.5 -> {"12345", 4}; 0.0004 -> {"4", -3}. Finite values only.
DecimalDigits SignificantDigits18(double value);

// Keeps the first `count` digits, raising the last kept one when the next is
// 5 or more (with carry; all nines become "1" and one more exponent), and
// drops trailing zeros. A count of 0 keeps nothing but may still round up
// to "1" (0.6 at 0 decimals); a negative count keeps nothing.
//   ({"123456", 1}, 3) -> {"123", 1}   ({"12996", 0}, 4) -> {"13", 0}
//   ({"9995", 2}, 3) -> {"1", 3}       ({"6", -1}, 0) -> {"1", 0}
void RoundDigits(DecimalDigits& number, int count);

} // namespace zelvar

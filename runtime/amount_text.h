// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Amount texts: Zelvar's own conversions between numbers and their texts.
// "." is always the decimal separator, there is never a thousands separator,
// and neither the C locale nor iostreams are involved, so no locale's
// separator, "," or a two-byte one, changes anything.
#pragma once

#include <string>
#include <string_view>

#include "currency.h"
#include "extended.h"

namespace zelvar {

// Text to extended. Accepted, in order: spaces (the space character only);
// an optional + or -; digits; optionally "." and digits (digits and point
// together at least one character, so "." alone reads 0); optionally E or e,
// an optional sign and digits (none means 0; digits are taken while the
// exponent read so far is below 500, a digit left over fails); spaces; end.
// Digits are accumulated in extended (times ten, plus the digit, each
// rounded), then scaled by ten to the power of the exponent minus the number
// of decimals in one correctly rounded step. Beyond the extended range, or
// any other text: EConvertError "'<text>' is not a valid floating point
// value", quoting the text untouched.
//   " 12.5 " -> 12.5    "1e2" -> 100    "." -> 0    "+.5" -> 0.5
//   "" "  " "-" "1.2.3" "1,5" "12a" "1 2" "100+" -> EConvertError
Extended TextToExtended(std::string_view text);

// Text to amount: TextToExtended stored into a double, so rounded twice, to
// extended and then to double: "1.00000000000000011103" reads as exactly 1
// (its extended value 1 + 2^-53 is a tie for the double), not 1 + 2^-52.
// EOverflow beyond the double range ("1e400"), EConvertError beyond the
// extended one ("1e5000").
double StrToFloat(std::string_view text);

// Text to currency amount: the same syntax, the value scaled by 10^4 in
// extended and rounded half to even. "6.55957" -> 6.5596,
// "100.00005" -> 100, "100.00015" -> 100.0002. Outside the 64-bit range:
// EConvertError for the text.
Currency StrToCurr(std::string_view text);

// Currency amount to text: "-" when negative, integer digits ("0" when
// none), then "." and 1 to 4 decimals only when there is a fraction, trailing
// zeros dropped. 0 -> "0", 152449 -> "15.2449", 1000000 -> "100",
// -15 -> "-0.0015".
std::string CurrToStr(Currency amount);

// General form: the exact decimal expansion cut after 18 significant digits,
// rounded at the 16th to 15, trailing zeros dropped; scientific when the
// value is 1E15 or more or below 0.0001. "0", "1200", "2.456", "0.0001",
// "1E15", "1E18", "1.5E-5", "-3.5", 2.0/3 -> "0.666666666666667",
// "NAN", "INF", "-INF".
std::string FloatToStr(double value);

// Pattern formatting. Supports "#.##" (calculator results): at most two
// decimals, no leading zero, no trailing zeros, rounded half up on the
// 18-digit expansion, "-" only when the value has not rounded to zero.
// 0 -> "", 0.0004 -> "", 0.004 -> ".00", 0.125 -> ".13", 2 -> "2",
// 2.456 -> "2.46", 2.005 (2.00499999...) -> "2", 99.995 -> "100",
// -3.5 -> "-3.5", -0.004 -> ".00", -0.006 -> "-.01". From 1E18, NaN and
// infinities: the general form, 1E18 -> "1E18". An empty pattern gives the
// general form. Any other pattern is a programming error
// (std::invalid_argument).
std::string FormatFloat(std::string_view pattern, double value);

} // namespace zelvar

// Amount texts: Zelvar's own conversions between numbers and their texts.
// "." is always the decimal separator, there is never a thousands separator,
// and neither the C locale nor iostreams are involved, so a "," locale
// changes nothing.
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

// Text to amount: TextToExtended stored into a double; EOverflow beyond the
// double range ("1e400"), EConvertError beyond the extended one ("1e5000").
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

// General form, 15 significant digits: "0", "1200", "2.456", "0.0001",
// "1E18", "1.5E-5", "-3.5", "NAN", "INF", "-INF".
std::string FloatToStr(double value);

// Pattern formatting. Supports "#.##" (calculator results): at most two
// decimals, no leading zero, no trailing zeros. 0 -> "", 0.0004 -> "",
// 0.004 -> ".00", 0.125 -> ".13", 2 -> "2", 2.456 -> "2.46", -3.5 -> "-3.5",
// -0.004 -> ".00", -0.006 -> "-.01", 1E18 -> "1E18". An empty pattern gives
// the general form. Any other pattern is a programming error
// (std::invalid_argument).
std::string FormatFloat(std::string_view pattern, double value);

} // namespace zelvar

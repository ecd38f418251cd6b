// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The syntax of an amount text, separated from its arithmetic.
// Internal to the run-time.
#pragma once

#include <optional>
#include <string_view>

namespace zelvar {

// The parts of an accepted text, as views into it.
struct NumberSyntax {
    bool Negative = false;
    std::string_view IntegerDigits;  // possibly empty
    std::string_view FractionDigits; // possibly empty
    int Exponent = 0;                // from -4999 to 4999
};

// Accepted, in order: spaces (' ' only); "+" or "-"; digits; "." and digits,
// digits and point at least one character; "E" or "e", a sign and digits
// (none reads 0), the digits taken only while the exponent so far is below
// 500; spaces; the end. Anything else gives nothing.
//   "  -12.50 " -> {true, "12", "50", 0}     "." -> {false, "", "", 0}
//   "1e+" -> exponent 0   "1e499" -> 499   "1e5000" -> nothing ("0" left over)
//   "1e0000000000499" -> 499 (leading zeros keep it below 500)
//   "" "  " "-" "e5" "1.2.3" "1,5" "1 2" "100+" "12a" -> nothing
std::optional<NumberSyntax> ScanNumber(std::string_view text);

} // namespace zelvar

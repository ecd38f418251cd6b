// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Doubles into texts: FloatToStr (the general form) and FormatFloat ("#.##").
#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "amount_text.h"
#include "decimal_digits.h"

namespace zelvar {

namespace {

// Turns a double into text by taking its digits from SignificantDigits18, rounding them with
// RoundDigits, then placing point, zeros and exponent by string work alone. FloatToStr picks
// Scientific or Positional; FormatFloat goes to TwoDecimals or falls back on FloatToStr. The
// digits carry no sign, so FloatToStr and TwoDecimals add it, and NaN and infinities are turned
// aside before digits are asked for.
constexpr int GeneralPrecision = 15;
constexpr int ScientificAbove = 15; // exponents of 0.d1d2... x 10^E
// 0.0001 is 0.1 x 10^-3 and stays positional; 0.00001 has exponent -4 and goes scientific.
constexpr int ScientificBelow = -3;
constexpr double PatternLimit = 1e18; // from here "#.##" writes the general form

std::string IntegerPart(const DecimalDigits& number)
{
    if (number.Exponent <= 0)
        return {};
    const auto length = static_cast<std::size_t>(number.Exponent);
    std::string part = number.Digits.substr(0, length);
    // Puts back the trailing zeros that the digits lack: {"12", 4} gives "1200".
    part.resize(length, '0');
    return part;
}

std::string FractionPart(const DecimalDigits& number)
{
    if (number.Exponent >= 0) {
        const auto length = static_cast<std::size_t>(number.Exponent);
        return length < number.Digits.size() ? number.Digits.substr(length) : std::string{};
    }
    // The zeros between the point and the first digit: {"5", -2} gives "005", the decimals of
    // 0.005.
    return std::string(static_cast<std::size_t>(-number.Exponent), '0') + number.Digits;
}

std::string Scientific(const DecimalDigits& number)
{
    std::string text(1, number.Digits.front());
    if (number.Digits.size() > 1)
        text += '.' + number.Digits.substr(1);
    std::array<char, 12> exponent{};
    // One less than the stored exponent, as the point moves behind the first digit: {"15", -4}
    // gives "1.5E-5".
    const auto end = std::to_chars(exponent.data(), exponent.data() + exponent.size(), number.Exponent - 1).ptr;
    return text + 'E' + std::string(exponent.data(), end);
}

std::string Positional(const DecimalDigits& number)
{
    // Built, not assigned "0" afterwards: g++ 12 at -O3 warns wrongly about
    // that assignment (-Wrestrict, GCC bug 105329).
    std::string text = number.Exponent > 0 ? IntegerPart(number) : std::string(1, '0');
    const std::string fraction = FractionPart(number);
    if (!fraction.empty())
        text += '.' + fraction;
    return text;
}

std::string TwoDecimals(double value)
{
    DecimalDigits number = SignificantDigits18(value);
    // Digits up to the second decimal: 2.456 is {"2456", 1}, keeps 3 and becomes "2.46". 0.004 is
    // {"4", -2} and keeps 0, so rounding empties it.
    const int kept = number.Exponent + 2;
    if (number.Digits.empty() || kept < 0)
        return {}; // zero, or below 0.001
    RoundDigits(number, kept);
    if (number.Digits.empty())
        return ".00"; // from 0.001 up to 0.005: rounded to zero, yet written
    std::string text = std::signbit(value) ? "-" : "";
    // Empty below 1, which is why 0.125 reads ".13" without a leading zero.
    text += IntegerPart(number);
    const std::string fraction = FractionPart(number);
    if (!fraction.empty())
        text += '.' + fraction;
    return text;
}

} // namespace

std::string FloatToStr(double value)
{
    if (std::isnan(value))
        return "NAN";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";
    DecimalDigits number = SignificantDigits18(value);
    if (number.Digits.empty())
        return "0";
    // Rounded before the form is chosen, since a carry can raise the exponent: 999999999999999.875
    // becomes {"1", 16} and so "1E15", not sixteen positional digits.
    RoundDigits(number, GeneralPrecision);
    const std::string sign = value < 0 ? "-" : "";
    if (number.Exponent > ScientificAbove || number.Exponent < ScientificBelow)
        return sign + Scientific(number);
    return sign + Positional(number);
}

std::string FormatFloat(std::string_view pattern, double value)
{
    if (pattern.empty())
        return FloatToStr(value);
    // Tested before the value, so an unsupported pattern throws even for NaN.
    if (pattern != "#.##")
        throw std::invalid_argument("FormatFloat supports only \"#.##\"");
    // Below the limit the integer part has at most 18 digits, so the 18-digit expansion holds it
    // whole.
    if (!std::isfinite(value) || std::fabs(value) >= PatternLimit)
        return FloatToStr(value);
    return TwoDecimals(value);
}

} // namespace zelvar

// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "decimal_digits.h"

#include <array>
#include <charconv>
#include <cmath>

namespace zelvar {

namespace {

constexpr std::size_t SignificantDigitCount = 18;
// A double's exact decimal expansion has at most 767 significant digits;
// asking for more makes to_chars' correct rounding land on the zeros past
// the end, so the digits we keep are the exact ones.
constexpr int ExactPrecision = 770;

void DropTrailingZeros(std::string& digits)
{
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
}

} // namespace

DecimalDigits SignificantDigits18(double value)
{
    DecimalDigits number;
    if (value == 0)
        return number;
    std::array<char, ExactPrecision + 16> buffer{};
    // Scientific form "d.ddd...e+XX"; to_chars is exact and locale-free.
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                      std::chars_format::scientific, ExactPrecision);
    const std::string_view text(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data()));
    const std::size_t e = text.find('e');
    number.Digits.push_back(text[0]);
    number.Digits.append(text.substr(2, SignificantDigitCount - 1));
    DropTrailingZeros(number.Digits);

    std::string_view exponentText = text.substr(e + 1);
    if (exponentText.front() == '+')
        exponentText.remove_prefix(1);
    int scientificExponent = 0;
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), scientificExponent);
    number.Exponent = scientificExponent + 1;
    return number;
}

void RoundDigits(DecimalDigits& number, int count)
{
    if (count < 0) {
        number.Digits.clear();
        return;
    }
    const auto kept = static_cast<std::size_t>(count);
    if (kept >= number.Digits.size())
        return;
    const bool up = number.Digits[kept] >= '5';
    number.Digits.resize(kept);
    if (up) {
        std::size_t position = kept;
        while (position > 0 && number.Digits[position - 1] == '9')
            number.Digits[--position] = '0';
        if (position == 0) {
            number.Digits.insert(number.Digits.begin(), '1');
            ++number.Exponent;
        } else {
            ++number.Digits[position - 1];
        }
    }
    DropTrailingZeros(number.Digits);
}

} // namespace zelvar

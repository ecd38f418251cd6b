// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Texts into numbers: TextToExtended, StrToFloat, StrToCurr.
#include "amount_text.h"

#include <cmath>
#include <optional>
#include <string>

#include "errors.h"
#include "number_syntax.h"
#include "power_of_ten_scale.h"
#include "round_half_even.h"

namespace zelvar {

namespace {

// Digit by digit, each step rounded: times ten, then plus the digit. Stops at
// infinity, where the text is already beyond the extended range.
Extended AccumulateDigits(Extended sum, std::string_view digits)
{
    for (const char digit : digits) {
        sum = sum * 10;
        sum = sum + (digit - '0');
        if (std::isinf(sum))
            break;
    }
    return sum;
}

// The text's value times 10^extraExponent, rounded to extended; nothing when
// the text is malformed or the value beyond the extended range.
std::optional<Extended> ReadScaled(std::string_view text, int extraExponent)
{
    const auto number = ScanNumber(text);
    if (!number)
        return std::nullopt;
    Extended sum = AccumulateDigits(0, number->IntegerDigits);
    sum = AccumulateDigits(sum, number->FractionDigits);
    // The fraction's length is bounded by the text's size, far from
    // overflowing 64 bits.
    const std::int64_t exponent = std::int64_t{number->Exponent} + extraExponent
        - static_cast<std::int64_t>(number->FractionDigits.size());
    const Extended magnitude = std::isinf(sum) ? sum : ScaleByPowerOfTen(sum, exponent);
    if (std::isinf(magnitude))
        return std::nullopt;
    return number->Negative ? -magnitude : magnitude;
}

} // namespace

Extended TextToExtended(std::string_view text)
{
    const auto value = ReadScaled(text, 0);
    if (!value)
        throw EConvertError::InvalidFloat(std::string(text));
    return *value;
}

double StrToFloat(std::string_view text)
{
    return StoreDouble(TextToExtended(text));
}

Currency StrToCurr(std::string_view text)
{
    constexpr int CurrencyDecimals = 4;
    const auto value = ReadScaled(text, CurrencyDecimals);
    const auto tenThousandths = value ? RoundHalfEvenToInt64(*value) : std::nullopt;
    if (!tenThousandths)
        throw EConvertError::InvalidFloat(std::string(text));
    return Currency{*tenThousandths};
}

} // namespace zelvar

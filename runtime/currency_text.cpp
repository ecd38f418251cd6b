// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// CurrToStr: a currency amount as the boxes show it.
#include "amount_text.h"

#include <array>
#include <charconv>

namespace zelvar {

std::string CurrToStr(Currency amount)
{
    const bool negative = amount.TenThousandths < 0;
    // Unsigned negation keeps the most negative amount well defined.
    std::uint64_t magnitude = static_cast<std::uint64_t>(amount.TenThousandths);
    if (negative)
        magnitude = 0 - magnitude;
    const std::uint64_t units = magnitude / CurrencyScale;
    std::uint64_t fraction = magnitude % CurrencyScale;

    std::string text = negative ? "-" : "";
    std::array<char, 24> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), units).ptr;
    text.append(buffer.data(), end);
    if (fraction != 0) {
        std::string decimals(4, '0');
        for (auto position = decimals.rbegin(); position != decimals.rend(); ++position) {
            *position = static_cast<char>('0' + fraction % 10);
            fraction /= 10;
        }
        while (decimals.back() == '0')
            decimals.pop_back();
        text += '.';
        text += decimals;
    }
    return text;
}

} // namespace zelvar

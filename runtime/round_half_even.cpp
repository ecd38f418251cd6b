// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "round_half_even.h"

#include <cmath>

namespace zelvar {

std::optional<std::int64_t> RoundHalfEvenToInt64(Extended value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    Extended whole = std::trunc(value);
    // Exact: the fraction of an extended value is itself an extended value.
    const Extended fraction = std::fabs(value - whole);
    const bool odd = std::fmod(whole, Extended{2}) != 0;
    if (fraction > 0.5L || (fraction == 0.5L && odd))
        whole += std::signbit(value) ? -1 : 1;
    constexpr Extended TwoToThe63 = 9223372036854775808.0L;
    if (whole < -TwoToThe63 || whole >= TwoToThe63)
        return std::nullopt;
    return static_cast<std::int64_t>(whole);
}

} // namespace zelvar

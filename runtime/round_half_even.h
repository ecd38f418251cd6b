// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Rounding an extended value to a 64-bit integer, an exact half going to the
// even neighbour: the step shared by the two ways into a currency amount.
// Internal to the run-time.
#pragma once

#include <cstdint>
#include <optional>

#include "extended.h"

namespace zelvar {

// 65495.5 -> 65496, 1000000.5 -> 1000000, -2.5 -> -2, 2.50000001 -> 3.
// Nothing for NaN, infinities, and results outside [-2^63, 2^63 - 1]. At
// the limits the tie decides: 9223372036854775807.5 goes to the even 2^63
// and is out; -9223372036854775807.5 goes to the even -2^63 and is in.
// (Both are held exactly: below 2^63 extended values step by 1/2.)
std::optional<std::int64_t> RoundHalfEvenToInt64(Extended value);

} // namespace zelvar

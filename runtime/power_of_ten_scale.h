// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Scaling an extended value by a power of ten as ONE correctly rounded
// operation (nearest, ties to even), the last step of reading a decimal text.
// Internal to the run-time.
#pragma once

#include <cstdint>

#include "extended.h"

namespace zelvar {

// magnitude * 10^exponent rounded once to extended. magnitude must be finite
// and not negative. Beyond the extended range the result is +infinity (the
// caller decides what that means); below half the smallest denormal it is 0.
//   (125, -2) -> 1.25    (1, 28) -> the extended nearest to 1E28
//   (1, 5000) -> +inf    (1, -4950) -> 3 x 2^-16445, the denormal nearest
//   1E-4950    (1, -5000) -> 0
// Up to 10^27 the power is exact in extended and one hardware multiply or
// divide does it; beyond, the quotient or product is worked out exactly.
Extended ScaleByPowerOfTen(Extended magnitude, std::int64_t exponent);

} // namespace zelvar

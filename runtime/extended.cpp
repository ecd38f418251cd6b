// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "extended.h"

#include <cfenv>
#include <cmath>
#include <fpu_control.h>

#include "errors.h"

namespace zelvar {

void InitFloatingPoint()
{
    std::fesetround(FE_TONEAREST);
    // x87 precision control to the full 64-bit significand, every exception
    // masked: the checks below are explicit, never trap-driven.
    fpu_control_t word;
    _FPU_GETCW(word);
    word = (word & ~(_FPU_EXTENDED | _FPU_RC_ZERO)) | _FPU_EXTENDED | _FPU_RC_NEAREST | _FPU_MASK_IM | _FPU_MASK_DM
        | _FPU_MASK_ZM | _FPU_MASK_OM | _FPU_MASK_UM | _FPU_MASK_PM;
    _FPU_SETCW(word);
}

namespace {

bool EitherNaN(Extended a, Extended b)
{
    return std::isnan(a) || std::isnan(b);
}
bool BothFinite(Extended a, Extended b)
{
    return std::isfinite(a) && std::isfinite(b);
}

Extended CheckOverflow(Extended result, Extended a, Extended b)
{
    if (std::isinf(result) && BothFinite(a, b))
        throw EOverflow();
    return result;
}

} // namespace

Extended Add(Extended a, Extended b)
{
    if (EitherNaN(a, b) || (std::isinf(a) && std::isinf(b) && std::signbit(a) != std::signbit(b)))
        throw EInvalidOp();
    return CheckOverflow(a + b, a, b);
}

Extended Sub(Extended a, Extended b)
{
    if (EitherNaN(a, b) || (std::isinf(a) && std::isinf(b) && std::signbit(a) == std::signbit(b)))
        throw EInvalidOp();
    return CheckOverflow(a - b, a, b);
}

Extended Mul(Extended a, Extended b)
{
    if (EitherNaN(a, b) || (std::isinf(a) && b == 0) || (a == 0 && std::isinf(b)))
        throw EInvalidOp();
    return CheckOverflow(a * b, a, b);
}

Extended Div(Extended a, Extended b)
{
    if (EitherNaN(a, b) || (a == 0 && b == 0) || (std::isinf(a) && std::isinf(b)))
        throw EInvalidOp();
    // An infinite dividend over zero is simply infinite, as on the x87.
    if (b == 0 && std::isfinite(a))
        throw EZeroDivide();
    return CheckOverflow(a / b, a, b);
}

double StoreDouble(Extended value)
{
    // One rounding, extended to double, in the current (nearest-even) mode.
    const double stored = static_cast<double>(value);
    if (std::isinf(stored) && std::isfinite(value))
        throw EOverflow();
    return stored;
}

} // namespace zelvar

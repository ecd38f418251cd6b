// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Extended arithmetic: the 80-bit x87 format (64-bit significand), rounding
// to nearest with ties to even. Every intermediate result of the calculator
// and of the conversions is computed here and rounded to a double only where
// it is stored into an amount field.
//
// The checks are explicit, on operands and results, rather than left to the
// FPU's trap flags, which the optimiser is free to move:
//   - a finite operation whose result is infinite raises EOverflow;
//   - a non-zero finite number divided by zero raises EZeroDivide;
//   - 0/0, inf-inf, 0*inf, inf/inf and any NaN operand raise EInvalidOp;
//   - underflow, denormals and inexact results pass silently.
#pragma once

#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64,
              "Zelvar needs long double to be the x87 80-bit extended format "
              "(64-bit significand), as on x86-64 Linux with g++");

namespace zelvar {

using Extended = long double;

// Fixes, for the whole run, the rounding mode (to nearest, ties to even),
// the x87 precision (the full 64-bit significand) and masks every
// floating-point trap, so that only the explicit checks below report.
void InitFloatingPoint();

Extended Add(Extended a, Extended b);
Extended Sub(Extended a, Extended b);
Extended Mul(Extended a, Extended b);
Extended Div(Extended a, Extended b);

// Rounds an extended value into a double field (nearest, ties to even);
// a finite value beyond the double range raises EOverflow.
double StoreDouble(Extended value);

} // namespace zelvar

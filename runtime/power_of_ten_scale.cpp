// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "power_of_ten_scale.h"

#include <array>
#include <bit>
#include <cmath>
#include <limits>

#include "big_unsigned.h"

namespace zelvar {

namespace {

// 10^27 = 2^27 * 5^27 and 5^27 < 2^64: every power up to it is exact.
constexpr int LargestExactPower = 27;

constexpr std::array<Extended, LargestExactPower + 1> ExactPowers = [] {
    std::array<Extended, LargestExactPower + 1> powers{};
    Extended power = 1;
    for (auto& entry : powers) {
        entry = power;
        power *= 10;
    }
    return powers;
}();

// Extended limits as binary exponents of the last significand bit.
constexpr int SignificandBits = 64;
constexpr int SmallestUnitExponent = -16445;                       // smallest denormal 2^-16445
constexpr int LargestUnitExponent = 16383 - (SignificandBits - 1); // top of LDBL_MAX

// Decimal exponents outside these bounds need no arithmetic: a magnitude in
// [2^-16445, 2^16384) times 10^exponent is then surely beyond the range, or
// surely below half the smallest denormal.
constexpr std::int64_t SurelyTooLarge = 4933;
constexpr std::int64_t SurelyTooSmall = -9900;

int BitWidth(unsigned __int128 value)
{
    const auto high = static_cast<std::uint64_t>(value >> 64);
    return high != 0 ? 64 + std::bit_width(high) : std::bit_width(static_cast<std::uint64_t>(value));
}

// (numerator / denominator) * 2^binaryExponent rounded to extended, both
// numbers non-zero. The quotient is taken to 66 or 67 bits with a sticky bit
// for the remainder, which is all correct rounding needs.
Extended RoundQuotient(BigUnsigned numerator, BigUnsigned denominator, std::int64_t binaryExponent)
{
    constexpr int QuotientBits = 66;
    const std::int64_t spare = std::int64_t{numerator.BitLength()} - std::int64_t{denominator.BitLength()}
        - QuotientBits;
    if (spare < 0)
        numerator.ShiftLeft(static_cast<std::uint32_t>(-spare));
    else
        denominator.ShiftLeft(static_cast<std::uint32_t>(spare));
    binaryExponent += spare;

    // Restoring division; the quotient is below 2^67.
    unsigned __int128 quotient = 0;
    constexpr int TopQuotientBit = QuotientBits + 1;
    denominator.ShiftLeft(TopQuotientBit);
    for (int bit = TopQuotientBit; bit >= 0; --bit) {
        if (Compare(numerator, denominator) >= 0) {
            numerator.Subtract(denominator);
            quotient |= static_cast<unsigned __int128>(1) << bit;
        }
        denominator.ShiftRightOne();
    }
    const bool sticky = !numerator.IsZero();

    const int length = BitWidth(quotient);
    const std::int64_t topExponent = binaryExponent + length - 1;
    std::int64_t unitExponent = topExponent - (SignificandBits - 1);
    if (unitExponent < SmallestUnitExponent)
        unitExponent = SmallestUnitExponent; // a denormal keeps fewer bits
    const std::int64_t dropped = unitExponent - binaryExponent;
    if (dropped > length)
        return 0; // below half the smallest denormal

    const auto one = static_cast<unsigned __int128>(1);
    std::uint64_t kept = static_cast<std::uint64_t>(quotient >> dropped);
    const unsigned __int128 rest = quotient & ((one << dropped) - 1);
    const unsigned __int128 half = one << (dropped - 1);
    if (rest > half || (rest == half && (sticky || (kept & 1) != 0))) {
        ++kept;
        if (kept == 0) { // carried out of 64 bits
            kept = std::uint64_t{1} << 63;
            ++unitExponent;
        }
    }
    if (unitExponent > LargestUnitExponent)
        return std::numeric_limits<Extended>::infinity();
    return std::ldexp(static_cast<Extended>(kept), static_cast<int>(unitExponent));
}

} // namespace

Extended ScaleByPowerOfTen(Extended magnitude, std::int64_t exponent)
{
    if (magnitude == 0)
        return 0;
    if (exponent >= 0 && exponent <= LargestExactPower)
        return magnitude * ExactPowers[static_cast<std::size_t>(exponent)];
    if (exponent < 0 && exponent >= -LargestExactPower)
        return magnitude / ExactPowers[static_cast<std::size_t>(-exponent)];
    if (exponent > SurelyTooLarge)
        return std::numeric_limits<Extended>::infinity();
    if (exponent < SurelyTooSmall)
        return 0;

    // magnitude = significand * 2^binaryExponent exactly.
    int frexpExponent = 0;
    const Extended fraction = std::frexp(magnitude, &frexpExponent);
    const auto significand = static_cast<std::uint64_t>(std::ldexp(fraction, SignificandBits));
    const std::int64_t binaryExponent = std::int64_t{frexpExponent} - SignificandBits;

    // 10^e = 5^e * 2^e: the power of two goes into the binary exponent.
    const auto fivePower = BigUnsigned::PowerOfFive(static_cast<std::uint32_t>(exponent > 0 ? exponent : -exponent));
    if (exponent > 0) {
        BigUnsigned product(significand);
        product.MultiplyBy(fivePower);
        return RoundQuotient(product, BigUnsigned(1), binaryExponent + exponent);
    }
    return RoundQuotient(BigUnsigned(significand), fivePower, binaryExponent + exponent);
}

} // namespace zelvar

// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A minimal arbitrary-size unsigned integer, just what the exact scaling of
// a decimal text by a power of ten needs: products by small factors, shifts,
// comparison and subtraction. Internal to the run-time.
#pragma once

#include <cstdint>
#include <vector>

namespace zelvar {

class BigUnsigned {
public:
    explicit BigUnsigned(std::uint64_t value = 0);

    // 5^exponent: built by products of at most 5^13, which fit a limb.
    static BigUnsigned PowerOfFive(std::uint32_t exponent);

    void MultiplyBy(std::uint32_t factor);
    void MultiplyBy(const BigUnsigned& other);
    void ShiftLeft(std::uint32_t bits);
    void ShiftRightOne();
    // *this -= other; requires *this >= other.
    void Subtract(const BigUnsigned& other);

    bool IsZero() const { return limbs_.empty(); }
    std::uint32_t BitLength() const;
    friend int Compare(const BigUnsigned& a, const BigUnsigned& b);

private:
    void Trim();
    std::vector<std::uint32_t> limbs_; // little-endian, no leading zero limbs
};

} // namespace zelvar

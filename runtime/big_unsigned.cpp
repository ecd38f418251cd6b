// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "big_unsigned.h"

#include <bit>

namespace zelvar {

// Schoolbook arithmetic on 32-bit limbs, least significant first, with carries held in 64-bit
// intermediates. Zero is the empty vector and the top limb is never zero; IsZero, BitLength and
// Compare rely on that form, so the operations that can leave zero limbs on top end in Trim.
// PowerOfFive builds on the small product, and a ShiftLeft by n turns 5^n into 10^n.
BigUnsigned::BigUnsigned(std::uint64_t value)
{
    if (value != 0)
        limbs_.push_back(static_cast<std::uint32_t>(value));
    // A high half implies a non-zero value, so the low limb is already in place, even when it is
    // 0: 2^32 becomes {0, 1}.
    if ((value >> 32) != 0)
        limbs_.push_back(static_cast<std::uint32_t>(value >> 32));
}

BigUnsigned BigUnsigned::PowerOfFive(std::uint32_t exponent)
{
    constexpr std::uint32_t fiveToThe13 = 1220703125;
    BigUnsigned power(1);
    // 5^13 is the largest power of five below 2^32. An exponent of 30 takes two such products,
    // then one by 5^4 = 625.
    for (; exponent >= 13; exponent -= 13)
        power.MultiplyBy(fiveToThe13);
    std::uint32_t rest = 1;
    for (; exponent > 0; --exponent)
        rest *= 5;
    power.MultiplyBy(rest);
    return power;
}

void BigUnsigned::MultiplyBy(std::uint32_t factor)
{
    std::uint64_t carry = 0;
    for (auto& limb : limbs_) {
        // Cannot overflow: (2^32-1)^2 plus a carry of at most 2^32-1 stays below 2^64.
        const std::uint64_t product = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0)
        limbs_.push_back(static_cast<std::uint32_t>(carry));
    // A factor of 0 leaves only zero limbs, which must go for the number to count as zero.
    Trim();
}

void BigUnsigned::MultiplyBy(const BigUnsigned& other)
{
    // Built apart because both operands are still read while it grows; other may even be *this.
    std::vector<std::uint32_t> product(limbs_.size() + other.limbs_.size(), 0);
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
        std::uint64_t carry = 0;
        for (std::size_t j = 0; j < other.limbs_.size(); ++j) {
            const std::uint64_t sum = std::uint64_t{limbs_[i]} * other.limbs_[j] + product[i + j] + carry;
            product[i + j] = static_cast<std::uint32_t>(sum);
            carry = sum >> 32;
        }
        // No earlier row has reached this limb, so the carry is stored, not added.
        product[i + other.limbs_.size()] = static_cast<std::uint32_t>(carry);
    }
    limbs_ = std::move(product);
    Trim();
}

void BigUnsigned::ShiftLeft(std::uint32_t bits)
{
    // Inserting low limbs into a zero would break its empty form.
    if (IsZero())
        return;
    const std::uint32_t whole = bits / 32;
    const std::uint32_t part = bits % 32;
    // With part at 0 the shift by 32 - part would be undefined for a 32-bit limb.
    if (part != 0) {
        std::uint32_t carry = 0;
        for (auto& limb : limbs_) {
            const std::uint32_t next = limb >> (32 - part);
            limb = (limb << part) | carry;
            carry = next;
        }
        if (carry != 0)
            limbs_.push_back(carry);
    }
    limbs_.insert(limbs_.begin(), whole, 0);
}

void BigUnsigned::ShiftRightOne()
{
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
        // Going upwards, the next limb is still unshifted when its lowest bit is taken.
        const std::uint32_t high = i + 1 < limbs_.size() ? limbs_[i + 1] << 31 : 0;
        limbs_[i] = (limbs_[i] >> 1) | high;
    }
    Trim();
}

void BigUnsigned::Subtract(const BigUnsigned& other)
{
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
        std::int64_t difference = std::int64_t{limbs_[i]} - borrow
            - (i < other.limbs_.size() ? std::int64_t{other.limbs_[i]} : 0);
        borrow = difference < 0 ? 1 : 0;
        // A borrow adds 2^32 back: {0, 1} minus {1} gives 2^32-1 in the low limb and 0 in the high
        // one, which Trim removes.
        limbs_[i] = static_cast<std::uint32_t>(difference + (borrow << 32));
    }
    Trim();
}

std::uint32_t BigUnsigned::BitLength() const
{
    if (IsZero())
        return 0;
    return static_cast<std::uint32_t>(32 * (limbs_.size() - 1))
        + static_cast<std::uint32_t>(std::bit_width(limbs_.back()));
}

int Compare(const BigUnsigned& a, const BigUnsigned& b)
{
    // More limbs means a larger number only because the top limb is never zero.
    if (a.limbs_.size() != b.limbs_.size())
        return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
        if (a.limbs_[i] != b.limbs_[i])
            return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    }
    return 0;
}

void BigUnsigned::Trim()
{
    while (!limbs_.empty() && limbs_.back() == 0)
        limbs_.pop_back();
}

} // namespace zelvar

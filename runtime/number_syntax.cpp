// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "number_syntax.h"

namespace zelvar {

namespace {

// Splits an amount text into sign, digit runs and exponent in one left-to-right pass, converting
// nothing but the exponent to a number. ScanNumber drives a Cursor that never steps back: Take
// moves on only when the character matches, so each optional part is simply tried in order. The
// digit views point into the caller's text, which must outlive the result.
constexpr int ExponentReadLimit = 500;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}

    bool AtEnd() const { return position_ == text_.size(); }
    bool Take(char c)
    {
        if (AtEnd() || text_[position_] != c)
            return false;
        ++position_;
        return true;
    }
    void SkipSpaces()
    {
        while (Take(' ')) {}
    }
    std::string_view TakeDigits()
    {
        const std::size_t start = position_;
        while (!AtEnd() && IsDigit(text_[position_]))
            ++position_;
        return text_.substr(start, position_ - start);
    }
    // Reads digits while the value so far is below the limit, so it never
    // exceeds 10 * 499 + 9.
    int TakeExponentDigits()
    {
        int value = 0;
        while (value < ExponentReadLimit && !AtEnd() && IsDigit(text_[position_]))
            value = value * 10 + (text_[position_++] - '0');
        return value;
    }

private:
    std::string_view text_;
    std::size_t position_ = 0;
};

} // namespace

std::optional<NumberSyntax> ScanNumber(std::string_view text)
{
    Cursor cursor(text);
    NumberSyntax number;
    cursor.SkipSpaces();
    // Tries '-' only when no '+' was taken: "+-1" keeps its '-', finds no digits and no point, and
    // is refused below.
    if (!cursor.Take('+'))
        number.Negative = cursor.Take('-');
    number.IntegerDigits = cursor.TakeDigits();
    const bool point = cursor.Take('.');
    if (point)
        number.FractionDigits = cursor.TakeDigits();
    if (number.IntegerDigits.empty() && !point)
        return std::nullopt;
    // At most one letter is consumed, as || stops at the first match; "1Ee5" leaves "e5" and fails
    // the end check.
    if (cursor.Take('E') || cursor.Take('e')) {
        bool negativeExponent = false;
        if (!cursor.Take('+'))
            negativeExponent = cursor.Take('-');
        const int exponent = cursor.TakeExponentDigits();
        number.Exponent = negativeExponent ? -exponent : exponent;
    }
    cursor.SkipSpaces();
    if (!cursor.AtEnd())
        return std::nullopt; // a digit left over by the exponent fails here too
    return number;
}

} // namespace zelvar

// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Fuzzing the amount texts. Every input is read whole as a text by the three
// readers (TextToExtended, StrToFloat, StrToCurr); the amounts it yields, and
// the first 8 bytes taken as the bits of a double and of a currency amount,
// are written by CurrToStr, FloatToStr and FormatFloat("#.##") and read back.
//
// What must hold, and is checked here:
//  - each reader returns or raises only its own failures: EConvertError
//    quoting the whole text (NUL bytes included), and for StrToFloat also
//    EOverflow when the value is within extended but beyond double;
//  - the three readers agree on which texts are numbers and on their values;
//  - with at most 19 significant digits the accumulation is exact, so the
//    value is the correctly rounded one: glibc's strtold is the reference,
//    and nearbyintl of it (ties to even) the reference currency amount. With
//    more digits each step rounds, and only a bound on the error is checked;
//  - StrToCurr(CurrToStr(c)) == c for every currency amount c;
//  - the "#.##" text of a finite amount below 1E18 is empty exactly when the
//    magnitude is below 0.001 (the boxes read an empty text as 0, the reader
//    rejects it), and otherwise reads back without error within 0.006 of the
//    amount (two decimals rounded half up, after the 18-digit cut);
//  - the general form of a finite amount (FloatToStr, and "#.##" from 1E18)
//    reads back without error within its 15 digits, EXCEPT from
//    1.797693134862315E308 up to DBL_MAX: those round up to
//    "1.79769313486232E308", beyond DBL_MAX plus half its last unit, and the
//    reader raises EOverflow for it. That text, with or without "-", is the
//    only general-form text that must fail, and it must fail that way.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "amount_text.h"
#include "errors.h"

using namespace zelvar;

namespace {

[[noreturn]] void Fail(const char* property, std::string_view text)
{
    std::fprintf(stderr, "\nbroken: %s\ntext (%zu bytes): '%.*s'\n", property, text.size(), int(text.size()),
                 text.data());
    std::abort();
}

[[noreturn]] void Fail(const char* property, double value)
{
    std::fprintf(stderr, "\nbroken: %s\namount: %a (%.17g)\n", property, value, value);
    std::abort();
}

void Check(bool holds, const char* property, std::string_view text)
{
    if (!holds)
        Fail(property, text);
}

void Check(bool holds, const char* property, double value)
{
    if (!holds)
        Fail(property, value);
}

std::string ConversionMessage(std::string_view text)
{
    return "'" + std::string(text) + "' is not a valid floating point value";
}

// The grammar of amount texts, written again independently of the readers'
// scanner: spaces, a sign, digits, "." and digits (at least one character
// of the two), "E" with a sign and digits taken while the exponent is below
// 500, spaces, the end.
struct Parts {
    bool Negative = false;
    std::string Digits;        // integer and fraction digits, leading zeros dropped
    std::int64_t Exponent = 0; // of the last digit
};

std::optional<Parts> Split(std::string_view text)
{
    Parts parts;
    std::size_t i = 0;
    const auto at = [&](char c) { return i < text.size() && text[i] == c; };
    const auto digit = [&] { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
    while (at(' '))
        ++i;
    if (at('+') || at('-'))
        parts.Negative = text[i++] == '-';
    bool any = false;
    for (; digit(); ++i, any = true)
        parts.Digits += text[i];
    if (at('.'))
        for (++i, any = true; digit(); ++i) {
            parts.Digits += text[i];
            --parts.Exponent;
        }
    if (!any)
        return std::nullopt;
    if (at('e') || at('E')) {
        ++i;
        bool negative = false;
        if (at('+') || at('-'))
            negative = text[i++] == '-';
        std::int64_t exponent = 0;
        for (; exponent < 500 && digit(); ++i)
            exponent = exponent * 10 + (text[i] - '0');
        parts.Exponent += negative ? -exponent : exponent;
    }
    while (at(' '))
        ++i;
    if (i != text.size())
        return std::nullopt;
    parts.Digits.erase(0, parts.Digits.find_first_not_of('0'));
    return parts;
}

// The value of digits x 10^(exponent + extra), correctly rounded to extended.
long double Reference(const Parts& parts, int extra)
{
    const std::string text = (parts.Negative ? "-0" : "0") + parts.Digits + "e"
        + std::to_string(parts.Exponent + extra);
    return std::strtold(text.c_str(), nullptr);
}

bool Same(long double a, long double b)
{
    return a == b && std::signbit(a) == std::signbit(b);
}

constexpr long double TwoToThe63 = 9223372036854775808.0L;

void ReadText(std::string_view text, std::optional<double>& amount, std::optional<Currency>& currency)
{
    std::optional<Extended> value;
    try {
        value = TextToExtended(text);
    } catch (const EConvertError& failure) {
        Check(failure.Message() == ConversionMessage(text), "conversion error quotes the text", text);
    } catch (...) {
        Fail("TextToExtended raises only EConvertError", text);
    }

    try {
        amount = StrToFloat(text);
        Check(value && Same(*amount, static_cast<double>(*value)),
              "StrToFloat is the extended value stored into a double", text);
    } catch (const EConvertError& failure) {
        Check(!value, "StrToFloat fails to convert exactly where TextToExtended does", text);
        Check(failure.Message() == ConversionMessage(text), "conversion error quotes the text", text);
    } catch (const EOverflow&) {
        Check(value && std::isinf(static_cast<double>(*value)), "StrToFloat overflows only beyond the double range",
              text);
    } catch (...) {
        Fail("StrToFloat raises only EConvertError and EOverflow", text);
    }

    try {
        currency = StrToCurr(text);
    } catch (const EConvertError& failure) {
        Check(failure.Message() == ConversionMessage(text), "conversion error quotes the text", text);
    } catch (...) {
        Fail("StrToCurr raises only EConvertError", text);
    }
    Check(value || !currency, "StrToCurr accepts only numbers", text);

    const std::optional<Parts> parts = Split(text);
    if (!parts) {
        Check(!value, "only texts of the grammar are numbers", text);
        return;
    }
    const long double reference = Reference(*parts, 0);
    if (parts->Digits.size() <= 19) {
        Check(value.has_value() == std::isfinite(reference),
              "up to 19 digits, a text fails exactly beyond the extended range", text);
        Check(!value || Same(*value, reference), "up to 19 digits, TextToExtended is correctly rounded", text);
        const long double rounded = std::nearbyintl(Reference(*parts, 4));
        const bool inRange = std::isfinite(rounded) && rounded >= -TwoToThe63 && rounded < TwoToThe63;
        Check(inRange == currency.has_value(), "StrToCurr fails exactly outside the 64-bit range", text);
        Check(!currency || currency->TenThousandths == static_cast<std::int64_t>(rounded),
              "up to 19 digits, StrToCurr rounds the correctly rounded value half to even", text);
        return;
    }

    // Each accumulation step rounds twice (relative 2^-64 at most each); the
    // error of an early digit grows with the sum, not faster. The sum itself
    // overflows once there are more digits than the extended range has.
    const long double bound = (2.0L * parts->Digits.size() + 2) * 0x1p-64L;
    const long double largest = std::numeric_limits<long double>::max();
    const long double smallest = std::numeric_limits<long double>::min();
    if (!value) {
        Check(!std::isfinite(reference) || std::fabs(reference) >= largest * (1 - bound) || parts->Digits.size() > 4932,
              "a number text fails only beyond the extended range", text);
        return;
    }
    if (std::isfinite(reference) && std::fabs(reference) >= 2 * smallest)
        Check(std::fabs(*value - reference) <= bound * std::fabs(reference),
              "accumulated digits stay close to the exact value", text);
    Check(std::isfinite(reference) || std::fabs(*value) >= largest * (1 - bound),
          "only a value at the top of the range escapes overflow", text);
    const long double scaled = *value * 10000;
    if (currency)
        Check(std::fabs(currency->TenThousandths - scaled) <= 0.5L + std::fabs(scaled) * 0x1p-62L,
              "StrToCurr is the value in ten-thousandths", text);
    else
        Check(std::fabs(scaled) >= TwoToThe63 * (1 - 0x1p-60L), "StrToCurr fails only outside the 64-bit range", text);
}

// A failed read must not escape; the caller decides what it means.
std::optional<double> ReadBack(const std::string& text, bool& overflow)
{
    overflow = false;
    try {
        return StrToFloat(text);
    } catch (const EOverflow&) {
        overflow = true;
    } catch (const Exception&) {
    }
    return std::nullopt;
}

void CheckGeneralForm(double amount, const std::string& text)
{
    bool overflow = false;
    const std::optional<double> read = ReadBack(text, overflow);
    const std::string_view unsigned_text = text[0] == '-' ? std::string_view(text).substr(1) : text;
    if (unsigned_text == "1.79769313486232E308") {
        Check(overflow, "1.79769313486232E308 overflows the double", amount);
        return;
    }
    Check(read.has_value(), "the general form reads back", amount);
    const double error = std::fabs(*read - amount);
    Check(error <= 6e-15 * std::fabs(amount) + std::numeric_limits<double>::denorm_min(),
          "the general form reads back within 15 digits", amount);
}

void WriteAmount(double amount)
{
    if (!std::isfinite(amount)) {
        const std::string expected = std::isnan(amount) ? "NAN" : amount < 0 ? "-INF" : "INF";
        Check(FloatToStr(amount) == expected && FormatFloat("#.##", amount) == expected,
              "NaN and infinities are written NAN, INF, -INF", amount);
        return;
    }
    CheckGeneralForm(amount, FloatToStr(amount));

    const std::string text = FormatFloat("#.##", amount);
    if (std::fabs(amount) >= 1e18) {
        Check(text == FloatToStr(amount), "from 1E18, \"#.##\" is the general form", amount);
        return;
    }
    Check(text.empty() == (std::fabs(amount) < 0.001), "\"#.##\" is empty exactly below 0.001", amount);
    if (text.empty())
        return;
    bool overflow = false;
    const std::optional<double> read = ReadBack(text, overflow);
    Check(read.has_value(), "\"#.##\" reads back", amount);
    const double error = std::fabs(*read - amount);
    Check(error <= 0.006 + std::fabs(std::nextafter(amount, 0.0) - amount),
          "\"#.##\" reads back within its two decimals", amount);
    Check(*read != 0 || text[0] != '-', "no sign on an amount rounded to zero", amount);
}

void WriteCurrency(Currency amount)
{
    const std::string text = CurrToStr(amount);
    std::optional<Currency> read;
    try {
        read = StrToCurr(text);
    } catch (const Exception&) {
    }
    if (read != amount)
        Fail("StrToCurr(CurrToStr(c)) == c", text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::optional<double> amount;
    std::optional<Currency> currency;
    ReadText(text, amount, currency);
    if (amount)
        WriteAmount(*amount);
    if (currency)
        WriteCurrency(*currency);

    if (size >= 8) {
        double bits = 0;
        std::memcpy(&bits, data, 8);
        WriteAmount(bits);
        Currency raw;
        std::memcpy(&raw.TenThousandths, data, 8);
        WriteCurrency(raw);
    }
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    InitFloatingPoint();
    return 0;
}

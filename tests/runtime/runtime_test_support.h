// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Shared by the run-time suites: the locale rows every suite runs under,
// exact comparison of extended values, and capture of Zelvar's failures.
#pragma once

#include <QtTest>

#include <charconv>
#include <clocale>
#include <cmath>
#include <string>

#include "errors.h"
#include "extended.h"

Q_DECLARE_METATYPE(long double)
Q_DECLARE_METATYPE(std::string)

// Which failure a row expects; None means a value.
enum class Failure { None, Convert, Overflow, ZeroDivide, InvalidOp };
Q_DECLARE_METATYPE(Failure)

// Each suite runs under the C locale, under a locale whose decimal separator
// is "," and under one whose separator takes two bytes in UTF-8 (U+066B,
// the Arabic decimal separator): the conversions must not notice any of them.
inline void AddLocaleRows()
{
    QTest::addColumn<QByteArray>("locale");
    QTest::addColumn<QByteArray>("separator");
    QTest::newRow("C locale") << QByteArray("C") << QByteArray(".");
    QTest::newRow("comma locale fr_FR") << QByteArray("fr_FR.UTF-8") << QByteArray(",");
    QTest::newRow("two-byte separator ps_AF") << QByteArray("ps_AF.UTF-8") << QByteArray("\xd9\xab");
}

// Sets the row's locale and checks that it is really in force, with its
// separator, so that a missing locale cannot pass as the C one.
inline void ApplyLocaleRow()
{
    QFETCH_GLOBAL(QByteArray, locale);
    QFETCH_GLOBAL(QByteArray, separator);
    QVERIFY2(std::setlocale(LC_ALL, locale.constData()) != nullptr, "locale not installed: " + locale);
    QCOMPARE(QByteArray(std::localeconv()->decimal_point), separator);
}

inline QByteArray Hex(long double value)
{
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::hex).ptr;
    return QByteArray(buffer, end - buffer);
}

// Bit-exact, so that -0 differs from 0 and NaN equals NaN.
inline bool SameExtended(long double a, long double b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

// Doubles go through it too: QCOMPARE on doubles is fuzzy and would take
// 1 + 2^-52 for 1.
#define COMPARE_EXTENDED(actual, expected)                                                                             \
    QVERIFY2(SameExtended((actual), (expected)), "got " + Hex(actual) + ", expected " + Hex(expected))

struct Caught {
    Failure Kind = Failure::None;
    std::string Message;
};

// Runs a call and reports the Zelvar failure it raised, if any.
template <typename Call>
Caught CatchFailure(Call call)
{
    try {
        call();
    } catch (const zelvar::EConvertError& failure) {
        return {Failure::Convert, failure.Message()};
    } catch (const zelvar::EOverflow& failure) {
        return {Failure::Overflow, failure.Message()};
    } catch (const zelvar::EZeroDivide& failure) {
        return {Failure::ZeroDivide, failure.Message()};
    } catch (const zelvar::EInvalidOp& failure) {
        return {Failure::InvalidOp, failure.Message()};
    }
    return {};
}

inline std::string ConversionMessage(const std::string& text)
{
    return "'" + text + "' is not a valid floating point value";
}

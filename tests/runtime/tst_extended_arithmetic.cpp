// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Extended arithmetic: rounding to nearest even in the 64-bit significand,
// and the failures raised exactly where the x87 would raise them.
#include <QtTest>

#include <limits>

#include "runtime_test_support.h"

using namespace zelvar;

namespace {

using Limits = std::numeric_limits<long double>;
const long double Inf = Limits::infinity();
const long double NaN = Limits::quiet_NaN();
// Max is (2^64 - 1) * 2^16320, so its last place is worth 2^16320; the "half unit" and "quarter
// unit" rows of add_data add 2^16319 and 2^16318.
const long double Max = Limits::max();
const long double Tiny = Limits::denorm_min(); // 2^-16445
// The 64-bit significand of 1 spans 2^0 down to 2^-63. Unit / 2 is therefore exactly a tie when
// added to 1.
constexpr long double Unit = 0x1p-63L;         // one unit in the last place of 1

// Asked only for rows that expect a failure. A kind without a case gives an empty text, which
// would not match a real message.
QByteArray MessageOf(Failure failure)
{
    switch (failure) {
    case Failure::Overflow: return "Floating point overflow";
    case Failure::ZeroDivide: return "Floating point division by zero";
    case Failure::InvalidOp: return "Invalid floating point operation";
    default: return {};
    }
}

} // namespace

// The four arithmetic tables share the columns of AddColumns, and CheckRow runs any of the
// operations on them; storeDouble has its own columns and check, as it narrows a single value.
// Results are compared bit for bit, failures by kind and then by message. The locale rows repeat
// all of it, although arithmetic takes no text, so a locale change that disturbed it would show.
class TestExtendedArithmetic : public QObject {
    Q_OBJECT

private:
    // Must come before the first newRow of a table. Qt Test checks the type of each value against
    // its column, hence the L suffixes in the rows.
    static void AddColumns()
    {
        QTest::addColumn<long double>("a");
        QTest::addColumn<long double>("b");
        QTest::addColumn<long double>("expected");
        QTest::addColumn<Failure>("failure");
    }

    // The operation is passed as a function pointer, so each slot only names the one it tests.
    // QFETCH finds the columns by name, which ties this to AddColumns.
    static void CheckRow(Extended (*operation)(Extended, Extended))
    {
        QFETCH(long double, a);
        QFETCH(long double, b);
        QFETCH(long double, expected);
        QFETCH(Failure, failure);
        long double result = 0;
        const Caught caught = CatchFailure([&] { result = operation(a, b); });
        QCOMPARE(caught.Kind, failure);
        // Rows that expect a failure carry 0.0L as a filler for the expected value; it is not
        // compared.
        if (failure == Failure::None)
            COMPARE_EXTENDED(result, expected);
        else
            QCOMPARE(QByteArray::fromStdString(caught.Message), MessageOf(failure));
    }

private slots:
    void initTestCase() { InitFloatingPoint(); }
    void initTestCase_data() { AddLocaleRows(); }
    void init() { ApplyLocaleRow(); }

    void add_data()
    {
        AddColumns();
        QTest::newRow("exact") << 1.5L << 2.25L << 3.75L << Failure::None;
        // 1 + 2^-64 lies midway between 1 and 1 + 2^-63, and 1 has the even significand. In the
        // next row the lower neighbour is odd, so the tie rises to 1 + 2^-62.
        QTest::newRow("half unit on even stays") << 1.0L << Unit / 2 << 1.0L << Failure::None;
        QTest::newRow("half unit on odd rises") << 1 + Unit << Unit / 2 << 1 + 2 * Unit << Failure::None;
        // The comparison looks at the sign bit, so a result of -0 would fail.
        QTest::newRow("exact cancellation is +0") << 1.0L << -1.0L << 0.0L << Failure::None;
        QTest::newRow("denormals, silently") << Tiny << Tiny << 2 * Tiny << Failure::None;
        QTest::newRow("largest plus quarter unit") << Max << 0x1p16318L << Max << Failure::None;
        // LDBL_MAX has an odd significand: the tie goes up, to infinity.
        QTest::newRow("largest plus half unit") << Max << 0x1p16319L << 0.0L << Failure::Overflow;
        QTest::newRow("largest plus largest") << Max << Max << 0.0L << Failure::Overflow;
        // Infinity as an operand is passed on without a failure; Overflow is for finite operands
        // whose result is too large.
        QTest::newRow("infinity plus finite") << Inf << 1.0L << Inf << Failure::None;
        QTest::newRow("infinities of one sign") << -Inf << -Inf << -Inf << Failure::None;
        QTest::newRow("opposite infinities") << Inf << -Inf << 0.0L << Failure::InvalidOp;
        // A NaN operand raises rather than passing through, unlike in StoreDouble.
        QTest::newRow("NaN operand") << 1.0L << NaN << 0.0L << Failure::InvalidOp;
    }
    void add() { CheckRow(Add); }

    void sub_data()
    {
        AddColumns();
        QTest::newRow("exact") << 10.0L << 0.25L << 9.75L << Failure::None;
        // 2^-16382 - 2^-16445 = (2^63 - 1) * 2^-16445: a denormal, silently.
        QTest::newRow("into the denormals") << 0x1p-16382L << Tiny << 0x7fffffffffffffffp-16445L << Failure::None;
        QTest::newRow("overflow") << -Max << Max << 0.0L << Failure::Overflow;
        // Subtracting -Inf adds an infinity of the same sign, so there is a result; the next row
        // is the case without one.
        QTest::newRow("infinity minus opposite") << Inf << -Inf << Inf << Failure::None;
        QTest::newRow("infinity minus itself") << Inf << Inf << 0.0L << Failure::InvalidOp;
        QTest::newRow("NaN operand") << NaN << 1.0L << 0.0L << Failure::InvalidOp;
    }
    void sub() { CheckRow(Sub); }

    void mul_data()
    {
        AddColumns();
        // (1 + 2^-32)^2 = 1 + 2^-31 + 2^-64: half a unit on an even
        // significand, so 1 + 2^-31.
        QTest::newRow("product tie to even") << 1 + 0x1p-32L << 1 + 0x1p-32L << 1 + 0x1p-31L << Failure::None;
        QTest::newRow("overflow") << Max << 2.0L << 0.0L << Failure::Overflow;
        // The product would be -1e8000, far past the largest extended of about 1.19e4932. The
        // failure is the same for either sign.
        QTest::newRow("overflow of two finite") << 1e4000L << -1e4000L << 0.0L << Failure::Overflow;
        // 2^-16446 is midway between 0 and the smallest denormal; the tie goes to the even zero,
        // and losing the whole value is no failure.
        QTest::newRow("underflow to zero, silently") << Tiny << 0.5L << 0.0L << Failure::None;
        QTest::newRow("infinity times finite") << Inf << -2.0L << -Inf << Failure::None;
        QTest::newRow("zero times infinity") << 0.0L << Inf << 0.0L << Failure::InvalidOp;
        // NaN times zero is not taken for zero: the NaN decides.
        QTest::newRow("NaN operand") << NaN << 0.0L << 0.0L << Failure::InvalidOp;
    }
    void mul() { CheckRow(Mul); }

    void div_data()
    {
        AddColumns();
        // 1/3 = 0.0101...b: the 64 kept bits 0xAAAA...AAAA are followed by
        // 1010..., more than half, so the last A rises to B.
        QTest::newRow("one third") << 1.0L << 3.0L << 0xa.aaaaaaaaaaaaaabp-5L << Failure::None;
        // 2^-16447 is less than half the smallest denormal, so this is no tie as in mul_data, but
        // still a silent zero.
        QTest::newRow("underflow to zero, silently") << Tiny << 4.0L << 0.0L << Failure::None;
        QTest::newRow("overflow") << Max << 0.5L << 0.0L << Failure::Overflow;
        // ZeroDivide needs a finite dividend other than zero. Infinity by zero, below, simply
        // stays infinite, and zero by zero is InvalidOp, so a test of the divisor alone would not
        // satisfy these rows.
        QTest::newRow("finite by zero") << 1.0L << 0.0L << 0.0L << Failure::ZeroDivide;
        QTest::newRow("negative by zero") << -5.0L << 0.0L << 0.0L << Failure::ZeroDivide;
        QTest::newRow("infinity by zero") << Inf << 0.0L << Inf << Failure::None;
        QTest::newRow("zero by infinity") << 0.0L << Inf << 0.0L << Failure::None;
        QTest::newRow("zero by zero") << 0.0L << 0.0L << 0.0L << Failure::InvalidOp;
        QTest::newRow("infinity by infinity") << Inf << -Inf << 0.0L << Failure::InvalidOp;
        QTest::newRow("NaN operand") << NaN << 1.0L << 0.0L << Failure::InvalidOp;
    }
    void div() { CheckRow(Div); }

    // Each operation rounds on its own: a fused multiply-add would keep the
    // 2^-64 that the product rounded away.
    void productIsRoundedBeforeTheSum()
    {
        // Mul must return 1 + 2^-31 exactly for the difference to be +0; with the product
        // unrounded, 2^-64 would be left.
        const long double a = 1 + 0x1p-32L;
        COMPARE_EXTENDED(Sub(Mul(a, a), 1 + 0x1p-31L), 0.0L);
    }

    void storeDouble_data()
    {
        QTest::addColumn<long double>("value");
        QTest::addColumn<double>("expected");
        QTest::addColumn<Failure>("failure");
        // The largest double is (2^53 - 1) * 2^971, so half its last place is 2^970. The sums
        // below are made in long double, whose 64 bits hold them exactly.
        const double maxDouble = std::numeric_limits<double>::max();
        QTest::newRow("exact") << 0.5L << 0.5 << Failure::None;
        QTest::newRow("half unit on even stays") << 1 + 0x1p-53L << 1.0 << Failure::None;
        // The value is 1 + 2^-52 + 2^-53, midway between the odd 1 + 2^-52 and the even 1 + 2^-51.
        QTest::newRow("half unit on odd rises") << 1 + 0x3p-53L << 1 + 0x1p-51 << Failure::None;
        QTest::newRow("largest double") << static_cast<long double>(maxDouble) << maxDouble << Failure::None;
        QTest::newRow("largest plus quarter unit") << maxDouble + 0x1p969L << maxDouble << Failure::None;
        // The largest double has an odd significand, so the tie goes up to 2^1024, which no double
        // holds.
        QTest::newRow("largest plus half unit") << maxDouble + 0x1p970L << 0.0 << Failure::Overflow;
        QTest::newRow("1E400") << 1e400L << 0.0 << Failure::Overflow;
        QTest::newRow("-1E400") << -1e400L << 0.0 << Failure::Overflow;
        QTest::newRow("smallest denormal double") << 0x1p-1074L << 0x1p-1074 << Failure::None;
        // Still a nonzero extended, but below half the smallest denormal double, 2^-1074.
        QTest::newRow("1E-400 underflows silently") << 1e-400L << 0.0 << Failure::None;
        // Only a finite value that turns infinite counts as an overflow; one that was infinite
        // before keeps its sign and raises nothing.
        QTest::newRow("infinity passes") << -Inf << -std::numeric_limits<double>::infinity() << Failure::None;
    }
    void storeDouble()
    {
        QFETCH(long double, value);
        QFETCH(double, expected);
        QFETCH(Failure, failure);
        double stored = 0;
        const Caught caught = CatchFailure([&] { stored = StoreDouble(value); });
        QCOMPARE(caught.Kind, failure);
        if (failure == Failure::None)
            COMPARE_EXTENDED(stored, expected);
        else
            QCOMPARE(QByteArray::fromStdString(caught.Message), MessageOf(failure));
    }

    // The call stands outside CatchFailure: StoreDouble has to return the NaN without raising.
    void storeDoubleKeepsNaN() { QVERIFY(std::isnan(StoreDouble(NaN))); }
};

QTEST_APPLESS_MAIN(TestExtendedArithmetic)
#include "tst_extended_arithmetic.moc"

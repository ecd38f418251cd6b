// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Doubles into texts: the general form (15 significant digits) and the
// calculator's "#.##" pattern. Both start from the exact decimal expansion
// cut after the 18th significant digit, never rounded there.
#include <QtTest>

#include <limits>
#include <stdexcept>

#include "amount_text.h"
#include "runtime_test_support.h"

using namespace zelvar;

namespace {

using Limits = std::numeric_limits<double>;

} // namespace

// Runs doubles through FloatToStr and FormatFloat and compares the returned text byte for byte
// with the text each row expects. Qt Test fills the rows from the matching _data function, and the
// locale rows multiply them, so one expected text has to hold in every locale. Most rows sit in
// pairs on the two sides of a limit: positional or scientific form, empty text or ".00", a digit
// raised or left. Changing a limit should therefore break one row of a pair and leave its
// neighbour passing.
class TestNumberFormat : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitFloatingPoint(); }
    // Rows added in initTestCase_data are global: each test function is repeated for each of them,
    // even formatFloatOtherPatterns, which has no rows of its own.
    void initTestCase_data() { AddLocaleRows(); }
    // Qt Test calls init before every single row, so the locale row is applied afresh before each
    // conversion.
    void init() { ApplyLocaleRow(); }

    void floatToStr_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("zero") << 0.0 << QByteArray("0");
        QTest::newRow("negative zero") << -0.0 << QByteArray("0");
        QTest::newRow("integer") << 1200.0 << QByteArray("1200");
        QTest::newRow("decimals") << 2.456 << QByteArray("2.456");
        QTest::newRow("below one") << 0.5 << QByteArray("0.5");
        QTest::newRow("negative") << -3.5 << QByteArray("-3.5");
        // The exponent in these row names belongs to the form 0.ddd * 10^e. 0.0001 is 0.1 * 10^-3
        // and stays positional, 1.5E-5 is 0.15 * 10^-4 and turns scientific. At the other end
        // 999999999999999 has exponent 15 and 1E15, being 0.1 * 10^16, has 16.
        QTest::newRow("exponent -3 positional") << 0.0001 << QByteArray("0.0001");
        QTest::newRow("exponent -4 scientific") << 1.5e-5 << QByteArray("1.5E-5");
        QTest::newRow("exponent 15 positional") << 999999999999999.0 << QByteArray("999999999999999");
        QTest::newRow("exponent 16 scientific") << 1e15 << QByteArray("1E15");
        QTest::newRow("1E18") << 1e18 << QByteArray("1E18");
        QTest::newRow("2.5E20") << 2.5e20 << QByteArray("2.5E20");
        QTest::newRow("negative scientific") << -1.5e-10 << QByteArray("-1.5E-10");
        // 0.66666666666666662966...: the 16th digit 6 raises the 15th.
        QTest::newRow("sixteenth digit rounds up") << 2.0 / 3 << QByteArray("0.666666666666667");
        QTest::newRow("sixteenth digit rounds down") << 1.0 / 3 << QByteArray("0.333333333333333");
        // 1 - 2^-53 = 0.99999999999999988898: the carry runs through the nines.
        QTest::newRow("carry through nines") << 1 - 0x1p-53 << QByteArray("1");
        // 1234567890123456768: digits 123456789012345|6...
        QTest::newRow("large integer rounds") << 1234567890123456789.0 << QByteArray("1.23456789012346E18");
        // 7.12385711966099499647953...: cut after the 18th digit the 16th is
        // a 4; rounding at the 18th would have made it 5 and raised the 15th.
        QTest::newRow("cut, not rounded, at 18 digits") << 7.123857119660995 << QByteArray("7.12385711966099");
        // The digits are 179769313486231|57..., so the 16th, a 5, raises the last kept 1 to 2. The
        // exponent is written without a plus sign.
        QTest::newRow("largest double") << Limits::max() << QByteArray("1.79769313486232E308");
        QTest::newRow("smallest denormal") << Limits::denorm_min() << QByteArray("4.94065645841247E-324");
        QTest::newRow("NaN") << Limits::quiet_NaN() << QByteArray("NAN");
        QTest::newRow("infinity") << Limits::infinity() << QByteArray("INF");
        QTest::newRow("-infinity") << -Limits::infinity() << QByteArray("-INF");
    }
    void floatToStr()
    {
        QFETCH(double, value);
        QFETCH(QByteArray, expected);
        QCOMPARE(QByteArray::fromStdString(FloatToStr(value)), expected);
    }

    void formatFloat_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QByteArray>("expected");
        // "#" shows a digit only where there is one, so zero leaves no text at all, not "0".
        QTest::newRow("zero") << 0.0 << QByteArray("");
        QTest::newRow("negative zero") << -0.0 << QByteArray("");
        QTest::newRow("0.0004") << 0.0004 << QByteArray("");
        QTest::newRow("-0.0004") << -0.0004 << QByteArray("");
        // 0.00099999999999999980...: below 0.001.
        QTest::newRow("double below 0.001") << 0.0009999999999999998 << QByteArray("");
        // From 0.001 up the text is no longer empty: the point and both decimals appear although
        // they round to zero.
        QTest::newRow("0.001") << 0.001 << QByteArray(".00");
        QTest::newRow("0.004") << 0.004 << QByteArray(".00");
        // The sign goes when the rounded digits are all zero; -0.006 below rounds to -.01 and
        // keeps it.
        QTest::newRow("-0.004") << -0.004 << QByteArray(".00");
        // 0.00499999999999999923...: still below 0.005.
        QTest::newRow("double below 0.005") << 0.004999999999999999 << QByteArray(".00");
        // 0.00500000000000000010...
        QTest::newRow("0.005") << 0.005 << QByteArray(".01");
        QTest::newRow("-0.006") << -0.006 << QByteArray("-.01");
        QTest::newRow("0.05") << 0.05 << QByteArray(".05");
        // 0.125 is exact in binary, a true tie: it goes away from zero to .13, where ties to even
        // would give .12.
        QTest::newRow("0.125") << 0.125 << QByteArray(".13");
        QTest::newRow("0.5") << 0.5 << QByteArray(".5");
        QTest::newRow("2") << 2.0 << QByteArray("2");
        // 2.00499999999999989342...
        QTest::newRow("2.005") << 2.005 << QByteArray("2");
        QTest::newRow("2.456") << 2.456 << QByteArray("2.46");
        QTest::newRow("10 divided by 3") << 10.0 / 3 << QByteArray("3.33");
        // 99.99500000000000454747...: the carry reaches the integer digits.
        QTest::newRow("99.995") << 99.995 << QByteArray("100");
        QTest::newRow("-9.996") << -9.996 << QByteArray("-10");
        QTest::newRow("-3.5") << -3.5 << QByteArray("-3.5");
        QTest::newRow("1234567.891") << 1234567.891 << QByteArray("1234567.89");
        // Doubles near 1E15 are 1/8 apart, so these are exact. Their 19th
        // significant digit is the 5 of the third decimal: cut after the
        // 18th it is gone and nothing raises the second decimal.
        QTest::newRow("19th digit dropped, not rounded") << 1000000000000000.125 << QByteArray("1000000000000000.12");
        // The row before would also pass with ties to even, which gives .12 there. Here the second
        // decimal is odd, so ties to even would give .38 and only the cut gives .37.
        QTest::newRow("19th digit dropped after a 7") << 1000000000000000.375 << QByteArray("1000000000000000.37");
        QTest::newRow("1E17") << 1e17 << QByteArray("100000000000000000");
        // Doubles just below 1E18 are 128 apart, so this is the last value written positionally;
        // the next double, 1E18 itself, switches to scientific form.
        QTest::newRow("largest double below 1E18") << 999999999999999872.0 << QByteArray("999999999999999872");
        QTest::newRow("1E18") << 1e18 << QByteArray("1E18");
        QTest::newRow("-1E18") << -1e18 << QByteArray("-1E18");
        QTest::newRow("2.5E20") << 2.5e20 << QByteArray("2.5E20");
        QTest::newRow("NaN") << Limits::quiet_NaN() << QByteArray("NAN");
        QTest::newRow("infinity") << Limits::infinity() << QByteArray("INF");
        QTest::newRow("-infinity") << -Limits::infinity() << QByteArray("-INF");
    }
    void formatFloat()
    {
        QFETCH(double, value);
        QFETCH(QByteArray, expected);
        QCOMPARE(QByteArray::fromStdString(FormatFloat("#.##", value)), expected);
    }

    void formatFloatOtherPatterns()
    {
        // An empty pattern means the general form, hence the leading zero that "#.##" leaves out
        // (".5").
        QCOMPARE(QByteArray::fromStdString(FormatFloat("", 0.5)), QByteArray("0.5"));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, FormatFloat("0.00", 0.5));
    }
};

QTEST_APPLESS_MAIN(TestNumberFormat)
#include "tst_number_format.moc"

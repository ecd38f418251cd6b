// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The currency amount (signed 64-bit ten-thousandths) and its conversions:
// from a text, to a text, from a double and back to a double.
#include <QtTest>

#include <limits>

#include "amount_text.h"
#include "currency.h"
#include "runtime_test_support.h"

using namespace zelvar;

namespace {

constexpr qint64 Largest = std::numeric_limits<qint64>::max();  // 922337203685477.5807
// The range is lopsided: a magnitude of 2^63 units fits only when negative. That is why
// strToCurr_data accepts "-922337203685477.5808" and rejects the same digits without the sign.
constexpr qint64 Smallest = std::numeric_limits<qint64>::min(); // -922337203685477.5808

} // namespace

// Each conversion has a table slot (_data) and a check slot, which Qt Test calls once per row. The
// rows of initTestCase_data are global, so all the tables run again under each of the three
// locales. The expected texts and amounts do not change with the locale: a conversion that used
// the locale's separator would show as rows that pass under C and fail under another.
class TestCurrency : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitFloatingPoint(); }
    // A global table multiplies the others: the 10 rows of currToStr_data make 30 runs.
    void initTestCase_data() { AddLocaleRows(); }
    // setlocale acts on the whole process, so the locale is set anew before each row. When the
    // check in ApplyLocaleRow fails, Qt Test does not run that row's test.
    void init() { ApplyLocaleRow(); }

    // Expected amounts are in units of 1/10000, so "15.24" stands as 152400.
    void strToCurr_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<qint64>("expected");
        QTest::addColumn<Failure>("failure");
        const auto accept = [](const char* name, const QByteArray& text, qint64 value) {
            QTest::newRow(name) << text << value << Failure::None;
        };
        // The 0 only fills the column: strToCurr does not compare the amount of a row that expects
        // a failure.
        const auto reject = [](const char* name, const QByteArray& text) {
            QTest::newRow(name) << text << qint64{0} << Failure::Convert;
        };

        accept("whole", "100", 1000000);
        accept("spaces around", " 100 ", 1000000);
        accept("plus sign", "+100", 1000000);
        accept("exponent", "1e2", 1000000);
        // A point without digits counts as zero, whereas the empty text and bare spaces are
        // rejected further down.
        accept("lone point", ".", 0);
        accept("two decimals", "15.24", 152400);
        accept("negative cents", "-0.01", -100);
        // 655957 / 10 = 65595.7 -> 65596; 10000005 / 10 = 1000000.5, an
        // exact half -> the even 1000000; 10000015 / 10 -> 1000002.
        accept("rate rounds up", "6.55957", 65596);
        accept("half to even down", "100.00005", 1000000);
        accept("half to even up", "100.00015", 1000002);
        // These texts make 0.5, 1.5 and 2.5 units. Rounding halves away from zero would give 1, 2
        // and 3; to even it gives 0, 2 and 2, so the first and the last tell the two rules apart.
        accept("half of a unit to even zero", "0.00005", 0);
        accept("one and a half units", "0.00015", 2);
        accept("two and a half units", "0.00025", 2);
        accept("negative two and a half units", "-0.00025", -2);
        // -3.5 and -3.6 units: the even neighbour and the nearest are both
        // -4, away from zero.
        accept("negative half away from zero to even", "-0.00035", -4);
        accept("negative rounds away from zero", "-0.00036", -4);
        // Too small for one unit is not an error: the text is valid and rounds to 0.
        accept("tiny", "1e-300", 0);
        // 1e14 makes 10^18 units, below 2^63 (about 9.22 * 10^18); 1e15 makes 10^19 and is out of
        // range.
        accept("1E14", "1e14", 1000000000000000000);
        reject("1E15", "1e15");

        accept("largest", "922337203685477.5807", Largest);
        reject("one above largest", "922337203685477.5808");
        accept("most negative", "-922337203685477.5808", Smallest);
        reject("one below most negative", "-922337203685477.5809");
        // Five decimals: 20 digits go beyond 2^64 and the accumulation
        // rounds to multiples of 8. 92233720368547758070 -> ...072; plus 3
        // -> ...072 again, /10 -> 9223372036854775807.2 -> the largest.
        // Plus 4 -> ...076, a tie going to the even ...080, /10 -> 2^63: out.
        accept("fifth decimal within range", "922337203685477.58073", Largest);
        // Computed exactly, this is 9223372036854775807.4 units and would round to the largest
        // amount. The row holds the conversion to its rounding while digits accumulate, so more
        // exact arithmetic would fail here.
        reject("fifth decimal accumulated past range", "922337203685477.58074");

        reject("empty", "");
        reject("spaces only", "  ");
        // Rejected under the comma locale as well, where the C library itself would take "," for
        // the separator.
        reject("comma", "1,5");
        reject("letter", "12a");
        // The largest extended is about 1.19e4932. A text beyond it is reported as a conversion
        // error, not as an overflow.
        reject("beyond extended", "1e5000");
    }
    void strToCurr()
    {
        QFETCH(QByteArray, text);
        QFETCH(qint64, expected);
        QFETCH(Failure, failure);
        Currency amount;
        const std::string_view view(text.constData(), std::size_t(text.size()));
        // The result is assigned inside the lambda, so when StrToCurr throws, amount is left as it
        // was and only the failure is looked at.
        const Caught caught = CatchFailure([&] { amount = StrToCurr(view); });
        QCOMPARE(caught.Kind, failure);
        // The message must quote the text as given, spaces included: the row of two spaces expects
        // them between the quotes.
        if (failure == Failure::None)
            QCOMPARE(amount.TenThousandths, expected);
        else
            QCOMPARE(QByteArray::fromStdString(caught.Message), "'" + text + "' is not a valid floating point value");
    }

    void currToStr_data()
    {
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("zero") << qint64{0} << QByteArray("0");
        QTest::newRow("four decimals") << qint64{152449} << QByteArray("15.2449");
        QTest::newRow("whole") << qint64{1000000} << QByteArray("100");
        QTest::newRow("trailing zeros dropped") << qint64{15000} << QByteArray("1.5");
        QTest::newRow("three decimals") << qint64{1524490} << QByteArray("152.449");
        QTest::newRow("smallest unit") << qint64{1} << QByteArray("0.0001");
        // The whole part of -15 / 10000 is 0, which carries no sign, so the minus has to come from
        // the amount itself.
        QTest::newRow("negative below one") << qint64{-15} << QByteArray("-0.0015");
        QTest::newRow("negative whole") << qint64{-10000} << QByteArray("-1");
        QTest::newRow("largest") << Largest << QByteArray("922337203685477.5807");
        // This amount has no positive counterpart in 64 bits: negating it to format its digits
        // would overflow.
        QTest::newRow("most negative") << Smallest << QByteArray("-922337203685477.5808");
    }
    void currToStr()
    {
        QFETCH(qint64, amount);
        QFETCH(QByteArray, expected);
        QCOMPARE(QByteArray::fromStdString(CurrToStr(Currency{amount})), expected);
    }

    // Unlike a text, a double that does not fit raises InvalidOp, not Convert.
    void floatToCurr_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("expected");
        QTest::addColumn<Failure>("failure");
        QTest::newRow("zero") << 0.0 << qint64{0} << Failure::None;
        // 15.2449 has no exact double; the product falls close to 152449 and rounding brings it
        // back.
        QTest::newRow("four decimals") << 15.2449 << qint64{152449} << Failure::None;
        QTest::newRow("unrounded euro quotient") << 15.2449017237 << qint64{152449} << Failure::None;
        // The double 229.58495 is 229.58494999999999208...; times 10000 kept
        // in extended it stays below 2295849.5. Rounded to a double first it
        // would be the tie 2295849.5 and give 2295850.
        QTest::newRow("product kept in extended") << 229.58495 << qint64{2295849} << Failure::None;
        // 1/32 and 3/32 times 10000 are exact halves: 312.5 and 937.5.
        QTest::newRow("half to even down") << 0.03125 << qint64{312} << Failure::None;
        QTest::newRow("half to even up") << 0.09375 << qint64{938} << Failure::None;
        QTest::newRow("negative half to even") << -0.03125 << qint64{-312} << Failure::None;
        // Doubles near 9.2E14 are 1/8 apart.
        QTest::newRow("largest double in range") << 922337203685477.5 << qint64{9223372036854775000} << Failure::None;
        // Times 10000 this is 9223372036854776250, which is 443 above the largest amount; the
        // double before it ends in 5000 and stays below the limit.
        QTest::newRow("next double beyond") << 922337203685477.625 << qint64{0} << Failure::InvalidOp;
        QTest::newRow("most negative double in range")
            << -922337203685477.5 << qint64{-9223372036854775000} << Failure::None;
        QTest::newRow("next double below") << -922337203685477.625 << qint64{0} << Failure::InvalidOp;
        // NaN and the infinities have no amount and fail in the same way as a finite value out of
        // range.
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << qint64{0} << Failure::InvalidOp;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << qint64{0} << Failure::InvalidOp;
        QTest::newRow("-infinity") << -std::numeric_limits<double>::infinity() << qint64{0} << Failure::InvalidOp;
    }
    void floatToCurr()
    {
        QFETCH(double, value);
        QFETCH(qint64, expected);
        QFETCH(Failure, failure);
        Currency amount;
        const Caught caught = CatchFailure([&] { amount = FloatToCurr(value); });
        QCOMPARE(caught.Kind, failure);
        if (failure == Failure::None)
            QCOMPARE(amount.TenThousandths, expected);
    }

    void currToDouble_data()
    {
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<double>("expected");
        QTest::newRow("zero") << qint64{0} << 0.0;
        QTest::newRow("four decimals") << qint64{152449} << 15.2449;
        QTest::newRow("smallest unit") << qint64{1} << 0.0001;
        QTest::newRow("negative cent") << qint64{-100} << -0.01;
        // .5807 and .5808 both lie nearer .625 than .5 on the 1/8 grid.
        QTest::newRow("largest") << Largest << 922337203685477.625;
        // The nearest double lies outside the currency range, and floatToCurr_data expects it to
        // be refused: the extreme amounts do not survive a trip through double and back.
        QTest::newRow("most negative") << Smallest << -922337203685477.625;
    }
    void currToDouble()
    {
        QFETCH(qint64, amount);
        QFETCH(double, expected);
        // Both sides widen to long double without loss, so a result one double away from the
        // expected one fails, as does -0 for the zero row.
        COMPARE_EXTENDED(CurrToDouble(Currency{amount}), expected);
    }
};

// The tests need no application object. The moc output is included below because the Q_OBJECT
// class is defined in this source file.
QTEST_APPLESS_MAIN(TestCurrency)
#include "tst_currency.moc"

// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Text to amount: the syntax, digit-by-digit accumulation in extended, one
// correctly rounded scaling by a power of ten, the exponent's "below 500"
// rule, the range limits and the conversion error quoting the text.
#include <QtTest>

#include <limits>

#include "amount_text.h"
#include "runtime_test_support.h"

using namespace zelvar;

namespace {

const QByteArray Megabyte(1 << 20, '0');

std::string_view View(const QByteArray& text)
{
    return {text.constData(), std::size_t(text.size())};
}

} // namespace

class TestTextToAmount : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { InitFloatingPoint(); }
    void initTestCase_data() { AddLocaleRows(); }
    void init() { ApplyLocaleRow(); }

    void textToExtended_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<long double>("expected");
        QTest::addColumn<Failure>("failure");
        const auto accept = [](const char* name, const QByteArray& text, long double value) {
            QTest::newRow(name) << text << value << Failure::None;
        };
        const auto reject = [](const char* name, const QByteArray& text) {
            QTest::newRow(name) << text << 0.0L << Failure::Convert;
        };

        accept("integer", "12", 12);
        accept("spaces around", " 12.5 ", 12.5L);
        accept("exponent", "1e2", 100);
        accept("capital exponent with sign", "1E+2", 100);
        accept("negative exponent", "25e-1", 2.5L);
        accept("lone point", ".", 0);
        accept("plus point five", "+.5", 0.5L);
        accept("negative", "-12.75", -12.75L);
        accept("trailing point", "5.", 5);
        accept("leading zeros", "007", 7);
        accept("exponent without digits", "1e", 1);
        accept("exponent sign only", "1e-", 1);
        accept("point and exponent only", ".e7", 0);
        // Up to 19 digits the accumulation is exact, so the one rounding is
        // the scaling's and the compiler's correctly rounded literal is the
        // expected value.
        accept("largest exact power 1E27", "1e27", 1e27L);
        accept("first inexact power 1E28", "1e28", 1e28L);
        accept("1E-28", "1e-28", 1e-28L);
        // Beyond 10^27 no power of ten is exact; these are the correctly
        // rounded values, worked out with exact rationals: 9 * 10^28 is
        // 0x916720a817a68ab4.c8 * 2^33 and rounds up; 3 * 10^-28 is
        // 0xbe25c875e240978a.28... * 2^-155 and rounds down. Scaling by
        // 10^28 rounded to extended first would give ...ab4 and ...78b.
        accept("9E28", "9E28", 0x916720a817a68ab5p33L);
        accept("3E-28", "3E-28", 0xbe25c875e240978ap-155L);
        // 971513 * 10^29 is 0x95af6e6522956ac4.90da... * 2^53: the two bits
        // after the last kept one read as a tie, which would go to the even
        // ...ac4; the bits below them decide for ...ac5.
        accept("tie decided by the lower bits 971513E29", "971513E29", 0x95af6e6522956ac5p53L);
        accept("nineteen digits", "9223372036854775807", 9223372036854775807.0L);
        accept("eighteen decimals", "0.123456789012345678", 0.123456789012345678L);
        // 21 digits: 10000000000000001110 is exact; times ten lands on a tie
        // between multiples of 8 (...11096, ...11104) and goes to the even
        // ...11104; plus 3 rounds back to ...11104. Divided by 10^20 that is
        // 1 + 1024.17 units of 2^-63, so 1 + 2^-53.
        accept("accumulation rounds", "1.00000000000000011103", 1 + 0x1p-53L);

        accept("exponent 499", "1e499", 1e499L);
        accept("exponent 500", "1e500", 1e500L);
        accept("exponent 1000", "1e1000", 1e1000L);
        accept("exponent -1000", "5e-1000", 5e-1000L);
        accept("exponent with leading zeros", "1e0000000000000000499", 1e499L);
        accept("thousand-digit exponent of zeros", "1e" + QByteArray(999, '0') + "7", 1e7L);
        reject("exponent 5000", "1e5000"); // the last 0 is left over
        reject("exponent -5000", "1e-5000");
        reject("thousand-digit exponent", "1e" + QByteArray(1000, '9'));
        reject("exponent 4999 beyond range", "1e4999");

        // LDBL_MAX = 1.18973149535723176502126...E4932; halfway to the next
        // power of two is 1.18973149535723176505351...E4932.
        accept("largest extended", "1.1897314953572317650e4932", std::numeric_limits<long double>::max());
        reject("just beyond largest extended", "1.1897314953572317651e4932");
        reject("negative beyond range", "-1e4933");
        // Smallest denormal 2^-16445 = 3.64519953188247460252...E-4951, half
        // of it 1.82259976594123730126...E-4951.
        accept("smallest denormal", "3.6451995318824746025e-4951", std::numeric_limits<long double>::denorm_min());
        accept("above half smallest denormal", "1.8225997659412373013e-4951",
               std::numeric_limits<long double>::denorm_min());
        accept("below half smallest denormal", "1.8225997659412373012e-4951", 0);
        accept("exponent -4999 underflows", "1e-4999", 0);

        reject("empty", "");
        reject("spaces only", "   ");
        reject("lone minus", "-");
        reject("lone plus", "+");
        reject("sign after digits", "100+");
        reject("second point", "1.2.3");
        reject("comma", "1,5");
        reject("letter", "12a");
        reject("space inside", "1 2");
        reject("space after sign", "- 1");
        reject("two signs", "+-1");
        reject("exponent alone", "e5");
        reject("fractional exponent", "1e1.5");
        reject("second exponent", "1e2e2");
        reject("tab", "\t1");
        reject("hexadecimal", "0x10");
        reject("INF", "INF");
        reject("NAN", "NAN");
        reject("NUL at end", QByteArray("1\0", 2));
        reject("NUL inside", QByteArray("1\0002", 3));
        reject("no-break space", "1\xc2\xa0");
        reject("fullwidth digit", "\xef\xbc\x91");
        reject("Latin-1 byte", "1\xe9");

        accept("megabyte of leading zeros", Megabyte + "1", 1);
        accept("megabyte of decimals underflows", "0." + Megabyte + "1", 0);
        accept("megabyte of spaces around", QByteArray(1 << 19, ' ') + "7" + QByteArray(1 << 19, ' '), 7);
        reject("megabyte of digits", QByteArray(1 << 20, '1'));
        reject("megabyte of spaces", QByteArray(1 << 20, ' '));
    }
    void textToExtended()
    {
        QFETCH(QByteArray, text);
        QFETCH(long double, expected);
        QFETCH(Failure, failure);
        long double value = 0;
        const Caught caught = CatchFailure([&] { value = TextToExtended(View(text)); });
        QCOMPARE(caught.Kind, failure);
        if (failure == Failure::None)
            COMPARE_EXTENDED(value, expected);
        else
            QVERIFY(caught.Message == ConversionMessage(text.toStdString()));
    }

    void strToFloat_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<double>("expected");
        QTest::addColumn<Failure>("failure");
        // The extended value 1 + 2^-53 (see "accumulation rounds") is a tie
        // for the double and goes to the even 1, where a correctly rounded
        // reading of 1.00000000000000011103 would give 1 + 2^-52.
        QTest::newRow("double rounding") << QByteArray("1.00000000000000011103") << 1.0 << Failure::None;
        // 10000000000000001111 / 10^19 = 1 + 1024.7 units -> 1 + 1025 units,
        // above the tie: 1 + 2^-52.
        QTest::newRow("double rounding neighbour")
            << QByteArray("1.0000000000000001111") << 1 + 0x1p-52 << Failure::None;
        QTest::newRow("spaces and sign") << QByteArray(" -0.5 ") << -0.5 << Failure::None;
        // DBL_MAX = 1.7976931348623157081E308; the tie with the next power of
        // two is 1.7976931348623158079E308.
        QTest::newRow("largest double") << QByteArray("1.7976931348623158e308") << std::numeric_limits<double>::max()
                                        << Failure::None;
        QTest::newRow("just beyond largest double") << QByteArray("1.7976931348623159e308") << 0.0 << Failure::Overflow;
        QTest::newRow("1E400") << QByteArray("1e400") << 0.0 << Failure::Overflow;
        QTest::newRow("1E5000 beyond extended") << QByteArray("1e5000") << 0.0 << Failure::Convert;
        QTest::newRow("smallest denormal double")
            << QByteArray("4.9406564584124654e-324") << 0x1p-1074 << Failure::None;
        QTest::newRow("below doubles") << QByteArray("1e-400") << 0.0 << Failure::None;
        QTest::newRow("empty") << QByteArray("") << 0.0 << Failure::Convert;
        QTest::newRow("quoted untrimmed") << QByteArray("  12a ") << 0.0 << Failure::Convert;
    }
    void strToFloat()
    {
        QFETCH(QByteArray, text);
        QFETCH(double, expected);
        QFETCH(Failure, failure);
        double value = 0;
        const Caught caught = CatchFailure([&] { value = StrToFloat(View(text)); });
        QCOMPARE(caught.Kind, failure);
        if (failure == Failure::None)
            COMPARE_EXTENDED(value, expected);
        else if (failure == Failure::Convert)
            QCOMPARE(QByteArray::fromStdString(caught.Message), "'" + text + "' is not a valid floating point value");
    }
};

QTEST_APPLESS_MAIN(TestTextToAmount)
#include "tst_text_to_amount.moc"

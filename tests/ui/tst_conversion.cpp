// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Franc-euro conversion and change on the arrow keys, on the real window.
// The arrow is held down while the conversion's own results are checked:
// its release re-reads Edit, Franc and Euro into the fields.
#include <QApplication>

#include "key_script.h"
#include "window_fixture.h"

namespace {

// Puts a text into a box, as left by typing it, and the focus there.
void Put(TEdit* box, const QString& text)
{
    box->setFocus();
    box->SetText(text.toStdString());
}

// Types a text into an emptied box with real keys.
void TypeInto(TEdit* box, const QString& text)
{
    Put(box, QString());
    TypeQtKeys(text);
}

TEdit* BoxNamed(TCalckey& window, const QString& name)
{
    if (name == "Edit")
        return window.Edit;
    if (name == "Franc")
        return window.Franc;
    if (name == "Euro")
        return window.Euro;
    return window.Total;
}

// True when the unrounded amount lies within half a ten-thousandth of the
// work text the conversion wrote before its two-decimal rounding.
bool RoundsTo(double amount, const QString& text)
{
    return qAbs(amount - text.toDouble()) <= 0.00005 + 1e-9;
}

} // namespace

class TestConversion : public QObject {
    Q_OBJECT

private slots:
    void francToEuro_data();
    void francToEuro();
    void euroToFranc_data();
    void euroToFranc();
    void change_data();
    void change();
    void typedFrancAmount_data();
    void typedFrancAmount();
    void unroundedPriceBeforeRelease();
    void arrowInEveryBox_data();
    void arrowInEveryBox();
    void caretMovesUnlessConversionFails();
    void emptyFrancFails();
    void commaInEuroFails();
    void badTotalChangesNothing();
    void changeBeyondCurrencyRange();
    void francsBeyondCurrencyRange();
};

void TestConversion::francToEuro_data()
{
    // One row a line, as a table.
    // clang-format off
    QTest::addColumn<QString>("franc");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("euro");

    QTest::newRow("100") << "100" << "15.2449" << "15.24";
    QTest::newRow("1") << "1" << "0.1524" << "0.15";
    QTest::newRow("3") << "3" << "0.4573" << "0.46";
    QTest::newRow("1000") << "1000" << "152.449" << "152.45";
    QTest::newRow("12.5") << "12.5" << "1.9056" << "1.91";
    QTest::newRow("45.9 carries into 7.00") << "45.9" << "6.9974" << "7.00";
    QTest::newRow("65.59 carries into 10.00") << "65.59" << "9.9991" << "10.00";
    QTest::newRow("655.93 carries into 100.00") << "655.93" << "99.9959" << "100.00";
    QTest::newRow("0.0328 half up") << "0.0328" << "0.005" << "0.01";
    QTest::newRow("6.55957 whole") << "6.55957" << "1" << "1";
    QTest::newRow("655.957 whole") << "655.957" << "100" << "100";
    QTest::newRow("3.2798 one decimal") << "3.2798" << "0.5" << "0.5";
    QTest::newRow("0") << "0" << "0" << "0";
    QTest::newRow("-100") << "-100" << "-15.2449" << "-15.24";
    QTest::newRow("-65.59 carries past the sign") << "-65.59" << "-9.9991" << "-10.00";
    QTest::newRow("-0.01 negative zero") << "-0.01" << "-0.0015" << "-0.00";
    // clang-format on
}

void TestConversion::francToEuro()
{
    QFETCH(QString, franc);
    QFETCH(QString, before);
    QFETCH(QString, euro);
    WindowFixture zelvar;
    TCalckey& w = zelvar.Main();
    TypeInto(w.Franc, franc);
    zelvar.TakeFailures(); // a lone "-" fails at its own release

    PressQtKeys("Right");
    QCOMPARE(Reported(zelvar), QStringList());
    QCOMPARE(QString::fromStdString(w.Euro->Text()), euro);
    QCOMPARE(QString::fromStdString(zelvar.Fields().EuroText()), euro);
    QVERIFY2(RoundsTo(zelvar.Fields().EuroValue(), before),
             qPrintable(QString::number(zelvar.Fields().EuroValue(), 'g', 17)));
    QCOMPARE(QString::fromStdString(w.Franc->Text()), franc);

    ReleaseQtKeys("Right");
    QCOMPARE(Reported(zelvar), QStringList());
    QCOMPARE(zelvar.Fields().EuroValue(), euro.toDouble());
}

void TestConversion::euroToFranc_data()
{
    // One row a line, as a table.
    // clang-format off
    QTest::addColumn<QString>("euro");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("franc");

    QTest::newRow("1") << "1" << "6.5596" << "6.56";
    QTest::newRow("10 carries into 65.60") << "10" << "65.5957" << "65.60";
    QTest::newRow("100") << "100" << "655.957" << "655.96";
    QTest::newRow("1000 two decimals kept") << "1000" << "6559.57" << "6559.57";
    QTest::newRow("0.01") << "0.01" << "0.0656" << "0.07";
    QTest::newRow("0.015 carries into 0.10") << "0.015" << "0.0984" << "0.10";
    QTest::newRow("35 stays below the half") << "35" << "229.5849" << "229.58";
    QTest::newRow("15.24") << "15.24" << "99.9678" << "99.97";
    QTest::newRow("152.45") << "152.45" << "1000.0064" << "1000.01";
    QTest::newRow("-10") << "-10" << "-65.5957" << "-65.60";
    // The only three amounts from 0.01 to 20000.00 euros whose franc text
    // depends on the rate being held in extended, found by exact rational
    // arithmetic over every cent: each product lies so near the half
    // ten-thousandth that the rate rounded to a double gives ...1349 and
    // the box one cent less.
    QTest::newRow("15035 needs the extended rate") << "15035" << "98623.135" << "98623.14";
    QTest::newRow("17035 needs the extended rate") << "17035" << "111742.275" << "111742.28";
    QTest::newRow("19035 needs the extended rate") << "19035" << "124861.415" << "124861.42";
    // clang-format on
}

void TestConversion::euroToFranc()
{
    QFETCH(QString, euro);
    QFETCH(QString, before);
    QFETCH(QString, franc);
    WindowFixture zelvar;
    TCalckey& w = zelvar.Main();
    TypeInto(w.Euro, euro);
    zelvar.TakeFailures();

    PressQtKeys("Left");
    QCOMPARE(Reported(zelvar), QStringList());
    QCOMPARE(QString::fromStdString(w.Franc->Text()), franc);
    QCOMPARE(QString::fromStdString(zelvar.Fields().FrancText()), franc);
    QVERIFY2(RoundsTo(zelvar.Fields().FrancValue(), before),
             qPrintable(QString::number(zelvar.Fields().FrancValue(), 'g', 17)));
    QCOMPARE(zelvar.Fields().EuroValue(), euro.toDouble());
    QCOMPARE(QString::fromStdString(w.Euro->Text()), euro);

    ReleaseQtKeys("Left");
    QCOMPARE(Reported(zelvar), QStringList());
    QCOMPARE(zelvar.Fields().FrancValue(), franc.toDouble());
}

void TestConversion::change_data()
{
    // One row a line, as a table.
    // clang-format off
    QTest::addColumn<QString>("euroBox");
    QTest::addColumn<double>("euroValue");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("totalText");
    QTest::addColumn<QString>("rendu");

    QTest::newRow("price 100 paid 200") << "15.24" << 15.24 << "200" << "30.49" << "15.25";
    QTest::newRow("exact payment") << "15.24" << 15.24 << "100" << "15.24" << "0";
    QTest::newRow("payment below price") << "15.24" << 15.24 << "50" << "7.62" << "-7.62";
    // 9.15 - 15.24 in doubles is -6.08999999999999985789..., which times
    // 10000 lies just above -60900: the amount rounds away from zero.
    QTest::newRow("negative change rounds away from zero") << "15.24" << 15.24 << "60" << "9.15" << "-6.09";
    QTest::newRow("price 45.9 paid 50") << "7.00" << 7.0 << "50" << "7.62" << "0.62";
    QTest::newRow("no price") << "" << 0.0 << "200" << "30.49" << "30.49";
    QTest::newRow("hand-typed price") << "15.245" << 15.245 << "200" << "30.49" << "15.245";
    QTest::newRow("whole change") << "0" << 0.0 << "45.9" << "7.00" << "7";
    // clang-format on
}

void TestConversion::change()
{
    QFETCH(QString, euroBox);
    QFETCH(double, euroValue);
    QFETCH(QString, total);
    QFETCH(QString, totalText);
    QFETCH(QString, rendu);
    WindowFixture zelvar;
    TCalckey& w = zelvar.Main();
    Put(w.Franc, "100");
    Put(w.Euro, euroBox);
    TypeInto(w.Total, total);
    zelvar.Fields().EuroValue() = euroValue;

    PressQtKeys("Down");
    QCOMPARE(Reported(zelvar), QStringList());
    QCOMPARE(QString::fromStdString(w.Rendu->Text()), rendu);
    QCOMPARE(QString::fromStdString(zelvar.Fields().TotalText()), totalText);
    QCOMPARE(zelvar.Fields().TotalValue(), totalText.toDouble());
    QCOMPARE(zelvar.Fields().RenduValue(), rendu.toDouble());
    // The change touches none of the amount boxes.
    QCOMPARE(QString::fromStdString(w.Total->Text()), total);
    QCOMPARE(QString::fromStdString(w.Franc->Text()), QString("100"));
    QCOMPARE(QString::fromStdString(w.Euro->Text()), euroBox);
    ReleaseQtKeys("Down");
    QCOMPARE(Reported(zelvar), QStringList());
}

void TestConversion::typedFrancAmount_data()
{
    QTest::addColumn<QString>("franc");
    QTest::addColumn<double>("francsUsed");
    QTest::addColumn<QString>("euro");

    QTest::newRow("blanks around") << " 100 " << 100.0 << "15.24";
    QTest::newRow("leading plus") << "+100" << 100.0 << "15.24";
    QTest::newRow("exponent") << "1e2" << 100.0 << "15.24";
    QTest::newRow("lone point") << "." << 0.0 << "0";
    QTest::newRow("fifth decimal half to even, down") << "100.00005" << 100.0 << "15.24";
    QTest::newRow("fifth decimal half to even, up") << "100.00015" << 100.0002 << "15.24";
    QTest::newRow("the rate itself") << "6.55957" << 6.5596 << "1";
}

void TestConversion::typedFrancAmount()
{
    QFETCH(QString, franc);
    QFETCH(double, francsUsed);
    QFETCH(QString, euro);
    WindowFixture zelvar;
    TCalckey& w = zelvar.Main();
    Put(w.Franc, franc);

    PressQtKeys("Right");
    QCOMPARE(Reported(zelvar), QStringList());
    QCOMPARE(zelvar.Fields().FrancValue(), francsUsed);
    QCOMPARE(QString::fromStdString(w.Euro->Text()), euro);
    QCOMPARE(QString::fromStdString(w.Franc->Text()), franc);
    ReleaseQtKeys("Right");
}

// Before the arrow's release nothing has re-read Euro: the change is
// computed against the unrounded quotient of 100 francs.
void TestConversion::unroundedPriceBeforeRelease()
{
    WindowFixture zelvar;
    TCalckey& w = zelvar.Main();
    Put(w.Total, "200");
    Put(w.Franc, "100");
    PressQtKeys("Right");
    PressQtKeys("Down");
    QCOMPARE(QString::fromStdString(w.Rendu->Text()), QString("15.2451"));
    ReleaseQtKeys("Down Right");
    QCOMPARE(Reported(zelvar), QStringList());
    QCOMPARE(zelvar.Fields().EuroValue(), 15.24);
}

void TestConversion::arrowInEveryBox_data()
{
    // One row a line, as a table.
    // clang-format off
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("arrow");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("expected");

    for (const char* box : {"Edit", "Franc", "Euro", "Total"}) {
        QTest::addRow("Right in %s", box) << box << "Right" << "Euro" << "15.24";
        QTest::addRow("Left in %s", box) << box << "Left" << "Franc" << "65.60";
        QTest::addRow("Down in %s", box) << box << "Down" << "Rendu" << "20.49";
    }
    // clang-format on
}

void TestConversion::arrowInEveryBox()
{
    QFETCH(QString, box);
    QFETCH(QString, arrow);
    QFETCH(QString, target);
    QFETCH(QString, expected);
    WindowFixture zelvar;
    TCalckey& w = zelvar.Main();
    Put(w.Franc, "100");
    Put(w.Euro, "10");
    Put(w.Total, "200");
    w.Edit->SetText("");
    zelvar.Fields().EuroValue() = 10;
    BoxNamed(w, box)->setFocus();

    TypeQtKeys(arrow);
    QCOMPARE(Reported(zelvar), QStringList());
    TEdit* result = target == "Rendu" ? w.Rendu : BoxNamed(w, target);
    QCOMPARE(QString::fromStdString(result->Text()), expected);
}

// The arrow goes on to the box after the conversion, unless it failed.
void TestConversion::caretMovesUnlessConversionFails()
{
    WindowFixture zelvar;
    TCalckey& w = zelvar.Main();
    Put(w.Franc, "100");
    Put(w.Total, "200");
    w.Total->setCursorPosition(0);
    PressQtKeys("Right");
    QCOMPARE(w.Total->cursorPosition(), 1);
    ReleaseQtKeys("Right");

    w.Franc->SetText("12a");
    w.Total->setCursorPosition(0);
    PressQtKeys("Right");
    QCOMPARE(Reported(zelvar), QStringList{Message("12a")});
    QCOMPARE(w.Total->cursorPosition(), 0);
    ReleaseQtKeys("Right");
}

void TestConversion::emptyFrancFails()
{
    WindowFixture zelvar;
    TCalckey& w = zelvar.Main();
    Put(w.Franc, "");
    zelvar.Fields().FrancValue() = 3;
    zelvar.Fields().EuroValue() = 4;
    zelvar.Fields().EuroText() = "marker";

    PressQtKeys("Right");
    QCOMPARE(Reported(zelvar), QStringList{Message("")});
    QCOMPARE(QString::fromStdString(w.Euro->Text()), QString());
    QCOMPARE(zelvar.Fields().FrancValue(), 3.0);
    QCOMPARE(zelvar.Fields().EuroValue(), 4.0);
    QCOMPARE(zelvar.Fields().EuroText(), std::string("marker"));
    // Both boxes are empty now, which the release reads as 0.
    ReleaseQtKeys("Right");
    QCOMPARE(Reported(zelvar), QStringList());
    QCOMPARE(zelvar.Fields().EuroValue(), 0.0);
}

void TestConversion::commaInEuroFails()
{
    WindowFixture zelvar;
    TCalckey& w = zelvar.Main();
    Put(w.Franc, "100");
    Put(w.Euro, "1,5");
    zelvar.Fields().FrancValue() = 3;

    PressQtKeys("Left");
    QCOMPARE(Reported(zelvar), QStringList{Message("1,5")});
    QCOMPARE(QString::fromStdString(w.Franc->Text()), QString());
    QCOMPARE(QString::fromStdString(w.Euro->Text()), QString("1,5"));
    QCOMPARE(zelvar.Fields().FrancValue(), 3.0);
    // The release reads Franc (now empty) before it fails on Euro.
    ReleaseQtKeys("Left");
    QCOMPARE(Reported(zelvar), QStringList{Message("1,5")});
    QCOMPARE(zelvar.Fields().FrancValue(), 0.0);
}

void TestConversion::badTotalChangesNothing()
{
    WindowFixture zelvar;
    TCalckey& w = zelvar.Main();
    Put(w.Total, "12a");
    w.Rendu->SetText("3.5");
    auto fields = zelvar.Fields();
    fields.TotalValue() = 1;
    fields.RenduValue() = 2;
    fields.TotalText() = "marker";

    TypeQtKeys("Down");
    QCOMPARE(Reported(zelvar), QStringList{Message("12a")}); // Total is not read on release
    QCOMPARE(QString::fromStdString(w.Rendu->Text()), QString("3.5"));
    QCOMPARE(QString::fromStdString(w.Total->Text()), QString("12a"));
    QCOMPARE(fields.TotalValue(), 1.0);
    QCOMPARE(fields.RenduValue(), 2.0);
    QCOMPARE(fields.TotalText(), std::string("marker"));
}

// A hand-typed price of the order of 10^15 euros: the change in
// ten-thousandths no longer fits, after both fields are written.
void TestConversion::changeBeyondCurrencyRange()
{
    WindowFixture zelvar;
    TCalckey& w = zelvar.Main();
    Put(w.Total, "200");
    w.Rendu->SetText("3.5");
    zelvar.Fields().EuroValue() = 1e15;

    PressQtKeys("Down");
    QCOMPARE(Reported(zelvar), QStringList{"Invalid floating point operation"});
    QCOMPARE(QString::fromStdString(w.Rendu->Text()), QString("3.5"));
    QCOMPARE(zelvar.Fields().TotalValue(), 30.49);
    QCOMPARE(zelvar.Fields().RenduValue(), 30.49 - 1e15);
    ReleaseQtKeys("Down");
}

// The franc amount of about 1.406e14 euros no longer fits a currency
// amount; 1.406e14 itself still does.
void TestConversion::francsBeyondCurrencyRange()
{
    WindowFixture zelvar;
    TCalckey& w = zelvar.Main();
    Put(w.Euro, "140600000000000");
    TypeQtKeys("Left");
    QCOMPARE(Reported(zelvar), QStringList());
    QCOMPARE(QString::fromStdString(w.Franc->Text()), QString("922275542000000"));

    w.Euro->SetText("140610000000000");
    zelvar.Fields().FrancText() = "marker";
    PressQtKeys("Left");
    QCOMPARE(Reported(zelvar), QStringList{"Invalid floating point operation"});
    QCOMPARE(QString::fromStdString(w.Franc->Text()), QString());
    QCOMPARE(zelvar.Fields().EuroValue(), 140610000000000.0);
    QCOMPARE(zelvar.Fields().FrancValue(), 922341137700000.0);
    QCOMPARE(zelvar.Fields().FrancText(), std::string("marker"));
    ReleaseQtKeys("Left");
}

ZELVAR_TEST_MAIN(TestConversion)
#include "tst_conversion.moc"

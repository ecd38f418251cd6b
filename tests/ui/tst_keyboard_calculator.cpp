// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The keyboard calculator on the real window: the display's filter, the
// command keys, the pending operation, the re-reading of the amounts at
// every key release, the reset on activation and the transient messages.
#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>

#include <thread>

#include "key_script.h"
#include "window_fixture.h"

namespace {

using namespace std::chrono_literals;

QString TextOf(const TEdit* box)
{
    return QString::fromStdString(box->Text());
}

QString CaptionOf(const TLabel* label)
{
    return label->text();
}

// The pause as the program ships it, taken before any test changes it.
const std::chrono::milliseconds ShippedPause = TCalckey::MessagePause;

const QString DivisionByZero = QString::fromUtf8("Division par zéro");
const QString OnePoint = QStringLiteral("Une seule virgule suffit !");

// Every text the display has shown, messages included.
class DisplayLog {
public:
    explicit DisplayLog(TEdit* edit)
        : Connection(QObject::connect(edit, &QLineEdit::textChanged, [this](const QString& text) { Texts << text; }))
    {
    }
    ~DisplayLog() { QObject::disconnect(Connection); }

    QStringList Texts;

private:
    QMetaObject::Connection Connection;
};

QKeyEvent* DigitKey(QEvent::Type type, char digit, bool autoRepeat = false)
{
    auto* event =
        new QKeyEvent(type, Qt::Key(Qt::Key_0 + (digit - '0')), Qt::NoModifier, QString(QChar(digit)), autoRepeat);
    QSpontaneKeyEvent::setSpontaneous(event);
    return event;
}

QKeyEvent* EnterKey(QEvent::Type type)
{
    auto* event = new QKeyEvent(type, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QSpontaneKeyEvent::setSpontaneous(event);
    return event;
}

void Send(QWidget* target, QKeyEvent* event)
{
    QApplication::sendEvent(target, event);
    delete event;
    QApplication::processEvents();
}

} // namespace

class TestKeyboardCalculator : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void shippedMessagePause();
    void typicalUse();
    void keySequences_data();
    void keySequences();
    void keysInFranc_data();
    void keysInFranc();
    void heldDigitReadOnceAtRelease();
    void operatorWhileDigitHeld();
    void resetOnReturnFromHelp();
    void keysTypedAheadLandInMessage();
    void keysTypedDuringPauseFollowIt();
};

// Most tests only need the message to come and go.
void TestKeyboardCalculator::init()
{
    TCalckey::MessagePause = 20ms;
}

void TestKeyboardCalculator::cleanup()
{
    TCalckey::MessagePause = ShippedPause;
}

void TestKeyboardCalculator::shippedMessagePause()
{
    QCOMPARE(qint64(ShippedPause.count()), qint64(1500));
}

// A price of 100 francs paid with 200 francs.
void TestKeyboardCalculator::typicalUse()
{
    WindowFixture zelvar;
    TCalckey& w = zelvar.Main();
    for (const TEdit* box : {w.Edit, w.Franc, w.Euro, w.Total})
        QCOMPARE(TextOf(box), QString("0"));
    QCOMPARE(QApplication::focusWidget(), w.Edit);
    QCOMPARE(w.Edit->selectedText(), QString("0"));

    TypeQtKeys("Tab");
    QCOMPARE(QApplication::focusWidget(), w.Franc);
    TypeQtKeys("100");
    QCOMPARE(TextOf(w.Franc), QString("100"));
    QCOMPARE(zelvar.Fields().FrancValue(), 100.0);

    TypeQtKeys("Right");
    QCOMPARE(TextOf(w.Euro), QString("15.24"));
    QCOMPARE(zelvar.Fields().EuroValue(), 15.24);

    TypeQtKeys("Tab");
    QCOMPARE(QApplication::focusWidget(), w.Total);
    TypeQtKeys("200 Down");
    QCOMPARE(TextOf(w.Total), QString("200"));
    QCOMPARE(TextOf(w.Rendu), QString("15.25"));
    QCOMPARE(TextOf(w.Edit), QString("0"));
    QCOMPARE(CaptionOf(w.Label1), QString());
    QCOMPARE(Reported(zelvar), QStringList());
}

void TestKeyboardCalculator::keySequences_data()
{
    // One row a line, as a table.
    // clang-format off
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("shown");  // a message the display showed on the way
    QTest::addColumn<QStringList>("failures");

    const QStringList none;
    const QStringList empty{Message("")};

    // Operations and the result read back as the next entry.
    QTest::newRow("add") << "12 KP+ 3 Enter" << "15" << "=" << "" << none;
    QTest::newRow("enter again shows the last result") << "12 KP+ 3 Enter Enter" << "15" << "=" << "" << none;
    // Enter clears the operation: repeated, the subtraction would give
    // 0 - -2 = 2, the product 0 * 6 and the quotient 0 / 4, both empty.
    QTest::newRow("enter again after a subtraction") << "3 KP- 5 Enter Enter" << "-2" << "=" << "" << none;
    QTest::newRow("enter again after a product") << "2 KP* 3 Enter Enter" << "6" << "=" << "" << none;
    QTest::newRow("enter again after a division") << "8 KP/ 2 Enter Enter" << "4" << "=" << "" << none;
    QTest::newRow("subtract to negative") << "3 KP- 5 Enter" << "-2" << "=" << "" << none;
    QTest::newRow("negative result goes on") << "3 KP- 5 Enter KP* 4 Enter" << "-8" << "=" << "" << none;
    QTest::newRow("divide to two decimals") << "10 KP/ 3 Enter" << "3.33" << "=" << "" << none;
    QTest::newRow("result goes on at two decimals") << "10 KP/ 3 Enter KP* 3 Enter" << "9.99" << "=" << "" << none;
    QTest::newRow("one eighth") << "1 KP/ 8 Enter" << ".13" << "=" << "" << none;
    QTest::newRow("keypad enter") << "2 KP* 3 KPEnter" << "6" << "=" << "" << none;
    QTest::newRow("nothing pending, no result") << "7 Enter" << "" << "=" << "" << none;
    QTest::newRow("operator waits for its operand") << "12 KP+" << "" << "+" << "" << none;
    // A result is written with the caret at its start: a digit typed next
    // goes in front of it.
    QTest::newRow("digit after a result") << "7 KP+ 8 Enter 7" << "715" << "=" << "15" << none;

    // Empty displays.
    QTest::newRow("zero result is empty") << "5 KP- 5 Enter" << "" << "=" << "" << none;
    QTest::newRow("enter on an empty result") << "5 KP- 5 Enter Enter" << "" << "=" << "" << empty;
    QTest::newRow("enter right after an operator") << "12 KP+ Enter" << "" << "=" << "" << empty;
    QTest::newRow("operation stays after the failed enter") << "12 KP+ Enter 3 Enter" << "15" << "=" << "" << empty;

    // Division by zero leaves the division pending.
    QTest::newRow("division by zero") << "8 KP/ 0 Enter" << "" << "=" << DivisionByZero << none;
    QTest::newRow("new divisor completes it") << "8 KP/ 0 Enter 2 Enter" << "4" << "=" << DivisionByZero << none;
    QTest::newRow("lone point divisor is zero") << "8 KP/ . Enter 2 Enter" << "4" << "=" << DivisionByZero << none;
    QTest::newRow("point five divisor") << "8 KP/ .5 Enter" << "16" << "=" << "" << none;

    // A second operator key takes the emptied display as 0.
    QTest::newRow("plus plus") << "12 KP+ KP+ 3 Enter" << "3" << "=" << "" << none;
    QTest::newRow("plus minus") << "12 KP+ KP- 3 Enter" << "-3" << "=" << "" << none;

    // Delete clears everything but the pending operation; Backspace the entry.
    QTest::newRow("delete keeps the operation") << "12 KP- Del 4 Enter" << "-4" << "=" << "" << none;
    QTest::newRow("delete") << "12 KP+ 3 Del" << "" << "C" << "" << none;
    QTest::newRow("shift delete is delete") << "12 KP- Shift+Del 4 Enter" << "-4" << "=" << "" << none;
    QTest::newRow("keypad delete is delete") << "12 KP- KPDel 4 Enter" << "-4" << "=" << "" << none;
    QTest::newRow("backspace") << "12 KP+ 5 Back" << "" << "CE" << "" << none;
    QTest::newRow("backspace clears only the entry") << "12 KP+ 5 Back 3 Enter" << "15" << "=" << "" << none;
    QTest::newRow("modifiers change nothing") << "12 Shift+KP+ 3 Ctrl+Enter" << "15" << "=" << "" << none;

    // The keypad point, whatever character the layout gives it.
    QTest::newRow("keypad point") << "1 KP. 5 KP* 2 Enter" << "3" << "=" << "" << none;
    QTest::newRow("keypad point giving a comma") << "1 KP, 5 KP* 2 Enter" << "3" << "=" << "" << none;
    // The message is written with the caret at its start, where the point
    // that raised it then goes.
    QTest::newRow("second keypad point") << "1.5 KP." << "" << "" << "." + OnePoint << none;
    QTest::newRow("second keypad comma") << "1.5 KP," << "" << "" << "." + OnePoint << none;
    QTest::newRow("second point keeps the operation") << "3 KP+ 1.5 KP. 2 Enter" << "5" << "=" << "." + OnePoint << none;

    // A second point from the main keyboard goes in unchecked.
    const QStringList twoPoints{Message("1.5.")};
    QTest::newRow("second main point") << "1.5." << "1.5." << "" << "" << twoPoints;
    QTest::newRow("fails at every release") << "1.5. 3" << "1.5.3" << "" << ""
                                            << QStringList{Message("1.5."), Message("1.5.3")};
    QTest::newRow("enter on two points") << "1.5. Enter" << "1.5." << "=" << ""
                                         << QStringList{Message("1.5."), Message("1.5."), Message("1.5.")};
    QTest::newRow("backspace recovers") << "1.5. Back 2" << "2" << "CE" << "" << twoPoints;
    QTest::newRow("delete recovers") << "1.5. Del" << "" << "C" << "" << twoPoints;

    // Only digits and points reach the display.
    QTest::newRow("filter") << "1a,e+-*/ Space 2" << "12" << "" << "" << none;

    // The display pattern.
    QTest::newRow("half") << "1 KP/ 2 Enter" << ".5" << "=" << "" << none;
    QTest::newRow("negative") << "7 KP- 10.5 Enter" << "-3.5" << "=" << "" << none;
    QTest::newRow("carry to a whole") << "99.995 KP* 1 Enter" << "100" << "=" << "" << none;
    QTest::newRow("tiny positive") << "1 KP/ 400 Enter" << ".00" << "=" << "" << none;
    QTest::newRow("tiny negative") << "0 KP- .004 Enter" << ".00" << "=" << "" << none;
    QTest::newRow("tiny result reads as 0") << "1 KP/ 400 Enter KP+ 5 Enter" << "5" << "=" << "" << none;
    QTest::newRow("negative cent") << "0 KP- .006 Enter" << "-.01" << "=" << "" << none;
    QTest::newRow("below a thousandth") << "1 KP/ 4000 Enter" << "" << "=" << "" << none;
    QTest::newRow("enter below a thousandth") << "1 KP/ 4000 Enter Enter" << "" << "=" << "" << empty;
    QTest::newRow("1E17") << "10000000000000000 KP* 10 Enter" << "100000000000000000" << "=" << "" << none;
    QTest::newRow("1E18") << "100000000000000000 KP* 10 Enter" << "1E18" << "=" << "" << none;

    const QString huge = "1" + QString(200, '0');
    QTest::newRow("overflow") << huge + " KP* " + huge + " Enter" << huge << "=" << ""
                              << QStringList{"Floating point overflow"};
    // clang-format on
}

void TestKeyboardCalculator::keySequences()
{
    QFETCH(QString, keys);
    QFETCH(QString, edit);
    QFETCH(QString, label);
    QFETCH(QString, shown);
    QFETCH(QStringList, failures);
    WindowFixture zelvar;
    TCalckey& w = zelvar.Main();
    DisplayLog log(w.Edit);

    TypeQtKeys(keys);
    QCOMPARE(TextOf(w.Edit), edit);
    QCOMPARE(CaptionOf(w.Label1), label);
    QCOMPARE(Reported(zelvar), failures);
    if (!shown.isEmpty())
        QVERIFY2(log.Texts.contains(shown), qPrintable(log.Texts.join(" | ")));
}

// Keys typed into Franc: the command keys still act on the display, and the
// box's own text is re-read at every release.
void TestKeyboardCalculator::keysInFranc_data()
{
    // One row a line, as a table.
    // clang-format off
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("franc");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QStringList>("failures");

    const QStringList none;
    const QStringList bad{Message("12a")};

    QTest::newRow("keypad operator types its character")
        << "Tab 12 KP+" << "12+" << "" << "+" << QStringList{Message("12+")};
    QTest::newRow("letter") << "Tab 12a" << "12a" << "0" << "" << bad;
    QTest::newRow("fails at every release in any box")
        << "Tab 12a Tab 5" << "12a" << "0" << "" << QStringList{bad[0], bad[0], bad[0]};
    QTest::newRow("correcting recovers") << "Tab 12a Back 3" << "123" << "" << "CE" << bad;
    QTest::newRow("delete recovers") << "Tab 12a Del 4" << "4" << "" << "C" << bad;
    // Every release from the letter on fails on Franc (a, the back tab, 7,
    // the operator, 6, Enter), but only after the display has been read:
    // the operand is the 7.
    QTest::newRow("display read before Franc fails")
        << "Tab 12a Shift+Tab 7 KP* 6 Enter" << "12a" << "42" << "=" << QStringList(6, bad[0]);
    QTest::newRow("backspace") << "Tab 12 Back" << "1" << "" << "CE" << none;
    QTest::newRow("keypad point") << "Tab 1 KP. 5" << "1.5" << "0" << "" << none;
    QTest::newRow("keypad point giving a comma") << "Tab 1 KP, 5" << "1.5" << "0" << "" << none;
    // The check looks at the display; the point still goes into Franc.
    QTest::newRow("keypad point with a point in the display") << "1.5 Tab 2 KP. 5" << "2.5" << "" << "" << none;
    // clang-format on
}

void TestKeyboardCalculator::keysInFranc()
{
    QFETCH(QString, keys);
    QFETCH(QString, franc);
    QFETCH(QString, edit);
    QFETCH(QString, label);
    QFETCH(QStringList, failures);
    WindowFixture zelvar;
    TCalckey& w = zelvar.Main();

    TypeQtKeys(keys);
    QCOMPARE(TextOf(w.Franc), franc);
    QCOMPARE(TextOf(w.Edit), edit);
    QCOMPARE(CaptionOf(w.Label1), label);
    QCOMPARE(Reported(zelvar), failures);
}

// A digit held down repeats in the display; EditValue changes at the one
// release only.
void TestKeyboardCalculator::heldDigitReadOnceAtRelease()
{
    WindowFixture zelvar;
    TCalckey& w = zelvar.Main();
    TypeQtKeys("12");
    Send(w.Edit, DigitKey(QEvent::KeyPress, '3'));
    for (int repeat = 0; repeat < 3; ++repeat) {
        Send(w.Edit, DigitKey(QEvent::KeyPress, '3', true));
        QCOMPARE(zelvar.Fields().EditValue(), 12.0);
    }
    QCOMPARE(TextOf(w.Edit), QString("123333"));
    Send(w.Edit, DigitKey(QEvent::KeyRelease, '3'));
    QCOMPARE(zelvar.Fields().EditValue(), 123333.0);
}

// The operand is the display as read at the last release, not as shown.
void TestKeyboardCalculator::operatorWhileDigitHeld()
{
    WindowFixture zelvar;
    TCalckey& w = zelvar.Main();
    TypeQtKeys("12");
    Send(w.Edit, DigitKey(QEvent::KeyPress, '3'));
    TypeQtKeys("KP+");
    QCOMPARE(zelvar.Fields().Operand(), 12.0);
    Send(w.Edit, DigitKey(QEvent::KeyRelease, '3'));
    TypeQtKeys("4 Enter");
    QCOMPARE(TextOf(w.Edit), QString("16"));
}

void TestKeyboardCalculator::resetOnReturnFromHelp()
{
    WindowFixture zelvar;
    TCalckey& w = zelvar.Main();
    TypeQtKeys("Tab 100 Right Tab 200 Down");
    w.Edit->setFocus();
    TypeQtKeys("12 KP+ 5");
    zelvar.Fields().ResultValue() = 7;
    auto fields = zelvar.Fields();
    QCOMPARE(fields.Operation(), 1);
    QVERIFY(fields.EuroValue() != 0 && fields.FrancValue() != 0 && fields.TotalValue() != 0);

    // Activation comes through the window system, after the call.
    w.BitBtn2->Click();
    QTRY_COMPARE(QApplication::activeWindow(), &zelvar.Help());
    zelvar.Help().BitBtn1->Click();
    QTRY_COMPARE(QApplication::activeWindow(), &w);
    QApplication::processEvents();

    for (const TEdit* box : {w.Edit, w.Franc, w.Euro, w.Total})
        QCOMPARE(TextOf(box), QString("0"));
    QCOMPARE(TextOf(w.Rendu), QString("15.25"));
    QCOMPARE(CaptionOf(w.Label1), QString("+"));
    QCOMPARE(fields.Operation(), 1);
    QCOMPARE(fields.ResultValue(), 7.0);
    QCOMPARE(fields.DisplayFormat(), std::string("#.##"));
    for (double value :
         {fields.EditValue(), fields.Operand(), fields.EuroValue(), fields.FrancValue(), fields.TotalValue()})
        QCOMPARE(value, 0.0);

    // The focus is back in the display, its "0" selected; the pending
    // addition now applies to 0.
    QCOMPARE(QApplication::focusWidget(), w.Edit);
    TypeQtKeys("3 Enter");
    QCOMPARE(TextOf(w.Edit), QString("3"));
    QCOMPARE(Reported(zelvar), QStringList());
}

// A key already waiting when the message goes up is handled before the
// pause: its digit lands in the message, at its start, and its release fails
// on it.
void TestKeyboardCalculator::keysTypedAheadLandInMessage()
{
    WindowFixture zelvar;
    TCalckey& w = zelvar.Main();
    TypeQtKeys("8 KP/ 0");
    QCoreApplication::postEvent(w.Edit, DigitKey(QEvent::KeyPress, '5'));
    QCoreApplication::postEvent(w.Edit, DigitKey(QEvent::KeyRelease, '5'));
    TypeQtKeys("Enter");
    QCOMPARE(Reported(zelvar), QStringList{Message("5" + DivisionByZero)});
    QCOMPARE(TextOf(w.Edit), QString());

    TypeQtKeys("2 Enter");
    QCOMPARE(TextOf(w.Edit), QString("4"));
}

// Keys that arrive while the window sleeps wait in the queue and are
// handled after the message has gone, in order. This one waits out the
// pause the program ships.
void TestKeyboardCalculator::keysTypedDuringPauseFollowIt()
{
    TCalckey::MessagePause = ShippedPause;
    WindowFixture zelvar;
    TCalckey& w = zelvar.Main();
    TypeQtKeys("8 KP/ 0");

    std::thread typist;
    QWidget* edit = w.Edit;
    const auto connection = QObject::connect(w.Edit, &QLineEdit::textChanged, [&](const QString& text) {
        if (text != DivisionByZero || typist.joinable())
            return;
        // Well inside the pause, long after the pending messages were handled.
        typist = std::thread([edit] {
            std::this_thread::sleep_for(300ms);
            QCoreApplication::postEvent(edit, DigitKey(QEvent::KeyPress, '2'));
            QCoreApplication::postEvent(edit, DigitKey(QEvent::KeyRelease, '2'));
            QCoreApplication::postEvent(edit, EnterKey(QEvent::KeyPress));
            QCoreApplication::postEvent(edit, EnterKey(QEvent::KeyRelease));
        });
    });

    QElapsedTimer clock;
    clock.start();
    PressQtKeys("Enter");
    const qint64 paused = clock.elapsed();
    QObject::disconnect(connection);
    QVERIFY(typist.joinable());
    typist.join();
    QVERIFY2(paused >= 1500, qPrintable(QString::number(paused)));

    QApplication::processEvents();
    ReleaseQtKeys("Enter");
    QCOMPARE(Reported(zelvar), QStringList());
    QCOMPARE(TextOf(w.Edit), QString("4"));
}

ZELVAR_TEST_MAIN(TestKeyboardCalculator)
#include "tst_keyboard_calculator.moc"

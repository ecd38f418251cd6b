// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The keyboard model of the windows: key codes with the keypad apart, the
// character queued before the key-down handler, the control's own
// processing skipped after a failed handler, dialog keys that reach no
// handler, and one key-up per physical press.
#include <QKeyEvent>

#include "errors.h"
#include "key_script.h"
#include "virtual_keys.h"
#include "window_fixture.h"

namespace {

// Delivers one key event straight to the focus widget, so a press, a repeat and a release can be
// sent separately. A widget must hold the focus before the call. The event lives on the stack,
// which is enough because sendEvent returns only after it has been handled.
void SendKey(QEvent::Type type, Qt::Key key, const QString& text, bool autoRepeat)
{
    QKeyEvent event(type, key, Qt::NoModifier, text, autoRepeat);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::sendEvent(QApplication::focusWidget(), &event);
    // A character queued by the key-down is delivered here, so a caller can check the box's text
    // as soon as SendKey returns.
    QApplication::processEvents();
}

} // namespace

// Qt Test runs each private slot as a test, and a slot named with _data supplies the rows for the
// test of the same name. Every test that needs windows builds its own WindowFixture, so handlers
// and texts set in one test or row do not carry over to the next.
class TestKeyboardModel : public QObject {
    Q_OBJECT

private slots:
    void virtualKeys_data();
    void virtualKeys();
    void characterQueuedBeforeKeyDown();
    void failedKeyDownSkipsOwnProcessing();
    void dialogKeysReachNoHandler();
    void arrowsOnButtonsMoveFocus();
    void autoRepeatGivesOneKeyUp();
    void textBoxEditing_data();
    void textBoxEditing();
    void upAndDownInABox_data();
    void upAndDownInABox();
    void caretAfterWrittenText_data();
    void caretAfterWrittenText();
};

void TestKeyboardModel::virtualKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("keypad");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("character"); // -1 for none

    QTest::newRow("keypad *") << int(Qt::Key_Asterisk) << true << "*" << 106 << int('*');
    QTest::newRow("keypad +") << int(Qt::Key_Plus) << true << "+" << 107 << int('+');
    QTest::newRow("keypad -") << int(Qt::Key_Minus) << true << "-" << 109 << int('-');
    QTest::newRow("keypad .") << int(Qt::Key_Period) << true << "." << 110 << int('.');
    // The comma on the keypad must give both the code and the character of the point: the text ","
    // goes in, 110 and '.' come out.
    QTest::newRow("keypad , types .") << int(Qt::Key_Comma) << true << "," << 110 << int('.');
    QTest::newRow("keypad /") << int(Qt::Key_Slash) << true << "/" << 111 << int('/');
    QTest::newRow("keypad 7") << int(Qt::Key_7) << true << "7" << 103 << int('7');
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << true << "\r" << 13 << 13;
    // With NumLock off the key brings no text, so no character is expected, while the code 46 is
    // the same as for the main Delete key.
    QTest::newRow("keypad Del (NumLock off)") << int(Qt::Key_Delete) << true << "" << 46 << -1;
    // The main "*" takes the code of the digit key it shares, 56 for 8, just as "main 7" gives 55.
    // On the keypad the same Qt key gives 106, and only the keypad flag tells the two apart.
    QTest::newRow("main *") << int(Qt::Key_Asterisk) << false << "*" << 56 << int('*');
    QTest::newRow("main +") << int(Qt::Key_Plus) << false << "+" << 187 << int('+');
    QTest::newRow("main -") << int(Qt::Key_Minus) << false << "-" << 189 << int('-');
    QTest::newRow("main .") << int(Qt::Key_Period) << false << "." << 190 << int('.');
    QTest::newRow("main /") << int(Qt::Key_Slash) << false << "/" << 191 << int('/');
    QTest::newRow("main 7") << int(Qt::Key_7) << false << "7" << 55 << int('7');
    QTest::newRow("Return") << int(Qt::Key_Return) << false << "\r" << 13 << 13;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << false << "\b" << 8 << 8;
    // Qt supplies the text "\x7f" for Delete, yet it must not count as a typed character.
    // Backspace differs: its "\b" is expected as character 8.
    QTest::newRow("Delete") << int(Qt::Key_Delete) << false << "\x7f" << 46 << -1;
    QTest::newRow("Left") << int(Qt::Key_Left) << false << "" << 37 << -1;
    QTest::newRow("Up") << int(Qt::Key_Up) << false << "" << 38 << -1;
    QTest::newRow("Right") << int(Qt::Key_Right) << false << "" << 39 << -1;
    QTest::newRow("Down") << int(Qt::Key_Down) << false << "" << 40 << -1;
    // The code is that of the capital, 65, whatever the case typed; the character keeps its case,
    // 97 for "a".
    QTest::newRow("letter a") << int(Qt::Key_A) << false << "a" << 65 << int('a');
    // A key with no virtual code gives 0 but still types its character, here 0xE9.
    QTest::newRow("e acute") << int(Qt::Key_Eacute) << false << "é" << 0 << 0xE9;
}

void TestKeyboardModel::virtualKeys()
{
    QFETCH(int, key);
    QFETCH(bool, keypad);
    QFETCH(QString, text);
    QFETCH(int, code);
    QFETCH(int, character);

    const QKeyEvent event(QEvent::KeyPress, key, keypad ? Qt::KeypadModifier : Qt::NoModifier, text);
    QCOMPARE(int(VirtualKey(event)), code);
    const std::optional<TChar> typed = TypedCharacter(event);
    // An absent character is turned into -1 so that one integer column covers both outcomes.
    QCOMPARE(typed ? int(*typed) : -1, character);
}

void TestKeyboardModel::characterQueuedBeforeKeyDown()
{
    WindowFixture zelvar;
    TEdit& franc = *zelvar.Main().Franc;
    franc.setFocus();
    franc.SetText("");
    std::string before, after;
    // The text is read on both sides of ProcessMessages. The first reading finds the box still
    // empty, and handling the pending messages inside the handler inserts the "7" before the
    // second.
    franc.OnKeyDown = [&](TObject*, Word&, TShiftState) {
        before = franc.Text();
        zelvar.Application().ProcessMessages();
        after = franc.Text();
    };
    TypeQtKeys("7");
    QCOMPARE(before, "");
    QCOMPARE(after, "7");
    // Still one "7" after the handler returns: the character handled inside it is not inserted a
    // second time.
    QCOMPARE(franc.Text(), "7");

    // Without the pending messages handled, the character follows the handler.
    franc.OnKeyDown = [&](TObject*, Word&, TShiftState) { before = franc.Text(); };
    TypeQtKeys("8");
    QCOMPARE(before, "7");
    QCOMPARE(franc.Text(), "78");
}

void TestKeyboardModel::failedKeyDownSkipsOwnProcessing()
{
    WindowFixture zelvar;
    TEdit& franc = *zelvar.Main().Franc;
    franc.setFocus();
    franc.SetText("12");
    // SetText leaves the caret at the start, where Left could not move it and the test would prove
    // nothing. From position 2 a Left that was wrongly processed would show as 1.
    franc.setCursorPosition(2);
    franc.OnKeyDown = [](TObject*, Word&, TShiftState) { throw zelvar::EOverflow(); };
    // With no key-up handler, the failures counted below can come only from key-down.
    franc.OnKeyUp = nullptr;
    TypeQtKeys("Left");
    QCOMPARE(franc.cursorPosition(), 2);
    // The character was queued before the handler failed: it still arrives.
    TypeQtKeys("5");
    QCOMPARE(franc.Text(), "125");
    // One failure for Left and one for 5, each reported once.
    QCOMPARE(zelvar.TakeFailures(), (std::vector<std::string>{"Floating point overflow", "Floating point overflow"}));
    // The program goes on.
    franc.OnKeyDown = nullptr;
    TypeQtKeys("Left");
    // Typing the 5 had moved the caret from 2 to 3, so a working Left brings it back to 2.
    QCOMPARE(franc.cursorPosition(), 2);
}

void TestKeyboardModel::dialogKeysReachNoHandler()
{
    WindowFixture zelvar;
    TCalckey& main = zelvar.Main();
    std::vector<std::pair<std::string, Word>> downs, ups;
    for (TEdit* box : {main.Edit, main.Franc, main.Euro, main.Total}) {
        // The box pointer is captured by value because the loop variable changes with each turn,
        // while the handlers run later. The lists are captured by reference and outlive the keys
        // typed below.
        box->OnKeyDown = [&downs, box](TObject*, Word& key, TShiftState) {
            downs.emplace_back(box->objectName().toStdString(), key);
        };
        box->OnKeyUp = [&ups, box](TObject*, Word& key, TShiftState) {
            ups.emplace_back(box->objectName().toStdString(), key);
        };
    }
    TypeQtKeys("Tab");
    QVERIFY(downs.empty());
    // The release belongs to the box that has the focus by then.
    QCOMPARE(ups, (std::vector<std::pair<std::string, Word>>{{"Franc", VK_TAB}}));

    ups.clear();
    TypeQtKeys("Enter Right");
    // Unlike Tab, Enter and Right do reach the key-down handler, in the order typed, and neither
    // moves the focus away from Franc.
    QCOMPARE(downs, (std::vector<std::pair<std::string, Word>>{{"Franc", VK_RETURN}, {"Franc", VK_RIGHT}}));
    QCOMPARE(ups.size(), std::size_t(2));
}

void TestKeyboardModel::arrowsOnButtonsMoveFocus()
{
    WindowFixture zelvar;
    TCalckey& main = zelvar.Main();
    main.BitBtn1->setFocus();
    TypeQtKeys("Right");
    QCOMPARE(QApplication::focusWidget(), main.BitBtn2);
    TypeQtKeys("Left");
    QCOMPARE(QApplication::focusWidget(), main.BitBtn1);
    TypeQtKeys("Down");
    QCOMPARE(QApplication::focusWidget(), main.BitBtn2);
    // Two steps back from BitBtn2: the first reaches BitBtn1, the second leaves the buttons for
    // Euro.
    TypeQtKeys("Up Up");
    QCOMPARE(QApplication::focusWidget(), main.Euro);
    // BitBtn1 is the button that ends the program, so this also shows that an arrow moves off it
    // without pressing it.
    QVERIFY(!zelvar.Application().Terminated);
}

void TestKeyboardModel::autoRepeatGivesOneKeyUp()
{
    WindowFixture zelvar;
    TEdit& franc = *zelvar.Main().Franc;
    franc.setFocus();
    franc.SetText("");
    int downs = 0, ups = 0;
    franc.OnKeyDown = [&](TObject*, Word&, TShiftState) { ++downs; };
    franc.OnKeyUp = [&](TObject*, Word&, TShiftState) { ++ups; };
    SendKey(QEvent::KeyPress, Qt::Key_5, "5", false);
    // Each repeat arrives as a release and a press, both flagged as automatic. Three turns after
    // the first press make four key-downs and four characters, but no key-up until the unflagged
    // release.
    for (int i = 0; i < 3; ++i) {
        SendKey(QEvent::KeyRelease, Qt::Key_5, "5", true);
        SendKey(QEvent::KeyPress, Qt::Key_5, "5", true);
    }
    QCOMPARE(ups, 0);
    SendKey(QEvent::KeyRelease, Qt::Key_5, "5", false);
    QCOMPARE(downs, 4);
    QCOMPARE(ups, 1);
    QCOMPARE(franc.Text(), "5555");
    // A release without its press here is not reported.
    SendKey(QEvent::KeyRelease, Qt::Key_6, "6", false);
    QCOMPARE(ups, 1);
}

// A box's own editing once the handlers have let a key through.
void TestKeyboardModel::textBoxEditing_data()
{
    // One row a line, as a table.
    // clang-format off
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");

    // The box's "0" was written by the program: the caret is before it.
    QTest::newRow("typing") << "Total" << "Del 12a" << "12a";
    QTest::newRow("typing before a written text") << "Total" << "12a" << "12a0";
    // After "123" and Left the caret stands between 2 and 3, so Backspace removes the 2 and leaves
    // "13".
    QTest::newRow("backspace deletes before the caret") << "Total" << "Del 123 Left Back" << "13";
    QTest::newRow("delete after the caret") << "Total" << "Del 123 Home Del" << "23";
    // Shift is held because Escape alone in this box ends the program.
    QTest::newRow("Enter and Escape type nothing") << "Total" << "Del 1 Enter Shift+Esc" << "1";
    QTest::newRow("read-only box") << "Rendu" << "7 Back Del" << "";
    QTest::newRow("memo takes Enter") << "Memo2" << "Ctrl+A x Enter y" << "x\ny";
    // Everything is selected first, so a character typed by Escape would replace the whole text
    // and be noticed.
    QTest::newRow("memo ignores Escape") << "Memo1" << "Ctrl+A Esc" << "CE  :  Backspace\nC    :  Suppr\n=    :  Enter\n ";
    // clang-format on
}

void TestKeyboardModel::textBoxEditing()
{
    QFETCH(QString, box);
    QFETCH(QString, keys);
    QFETCH(QString, text);

    WindowFixture zelvar;
    auto* control = zelvar.Main().findChild<QWidget*>(box);
    auto* edit = dynamic_cast<TWinControl*>(control);
    // Without handlers only the box's own editing is left to observe, and a text such as "12a" is
    // not read as an amount.
    edit->OnKeyDown = nullptr;
    edit->OnKeyUp = nullptr;
    control->setFocus();
    TypeQtKeys(keys);
    if (auto* line = qobject_cast<QLineEdit*>(control))
        QCOMPARE(line->text(), text);
    else
        QCOMPARE(qobject_cast<QPlainTextEdit*>(control)->toPlainText(), text);
    QVERIFY(!zelvar.Application().Terminated);
}

// On one line, Up moves the caret as Left does and Down as Right, after the
// key-down handler: Down computes the change first, and a failed
// computation leaves the caret where it was.
void TestKeyboardModel::upAndDownInABox_data()
{
    // One row a line, as a table.
    // clang-format off
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("total");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("rendu");

    QTest::newRow("up") << "End Up" << "0" << 3 << "" << "";
    QTest::newRow("up twice") << "End Up Up" << "0" << 2 << "" << "";
    QTest::newRow("up at the start") << "Home Up" << "0" << 0 << "" << "";
    QTest::newRow("down") << "Home Down" << "0" << 1 << "" << "0";
    // The caret is already at the end and stays at 4, but the change is still computed: 200 francs
    // at 6.55957 to the euro is 30.49.
    QTest::newRow("down at the end") << "End Down" << "200" << 4 << "" << "30.49";
    // Two steps back from 4 leave the caret at 2 with "34" selected; the caret is the moving end
    // of the selection.
    QTest::newRow("shift up selects") << "End Shift+Up Shift+Up" << "0" << 2 << "34" << "";
    QTest::newRow("shift down selects") << "Home Shift+Down" << "0" << 1 << "1" << "0";
    QTest::newRow("failed change keeps the caret") << "Home Down" << "12a" << 0 << "" << "";
    // clang-format on
}

void TestKeyboardModel::upAndDownInABox()
{
    QFETCH(QString, keys);
    QFETCH(QString, total);
    QFETCH(int, caret);
    QFETCH(QString, selected);
    QFETCH(QString, rendu);

    WindowFixture zelvar;
    TCalckey& main = zelvar.Main();
    main.Total->SetText(total.toStdString());
    // Emptied so that a change that was never computed, "", can be told from a computed "0".
    main.Rendu->SetText("");
    main.Franc->setFocus();
    main.Franc->SetText("1234");
    TypeQtKeys(keys);
    QCOMPARE(main.Franc->cursorPosition(), caret);
    QCOMPARE(main.Franc->selectedText(), selected);
    QCOMPARE(main.Rendu->text(), rendu);
    QCOMPARE(main.Franc->text(), "1234");
    const bool fails = total == "12a";
    // Exactly one failure for the unreadable total: releasing the key must not report it again.
    QCOMPARE(zelvar.TakeFailures().size(), fails ? std::size_t(1) : std::size_t(0));
}

// A text the program writes shows from its start, the caret before it and
// nothing selected, whichever box it goes to and wherever the focus is.
void TestKeyboardModel::caretAfterWrittenText_data()
{
    // One row a line, as a table.
    // clang-format off
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");

    QTest::newRow("euros from francs") << "Franc" << "Del 100 Right" << "Euro" << "15.24";
    // Ten euros make 65.5957 francs, written with two decimals as 65.60.
    QTest::newRow("francs from euros") << "Euro" << "Del 10 Left" << "Franc" << "65.60";
    QTest::newRow("change") << "Total" << "Del 200 Down" << "Rendu" << "30.49";
    // No Del is needed here: the display starts with its "0" selected, and the 7 replaces it.
    QTest::newRow("result") << "Edit" << "7 KP+ 8 Enter" << "Edit" << "15";
    QTest::newRow("long result") << "Edit" << "12345678 KP* 1000 Enter" << "Edit" << "12345678000";
    QTest::newRow("emptied display") << "Edit" << "7 KP+" << "Edit" << "";
    // clang-format on
}

void TestKeyboardModel::caretAfterWrittenText()
{
    QFETCH(QString, focus);
    QFETCH(QString, keys);
    QFETCH(QString, box);
    QFETCH(QString, text);

    WindowFixture zelvar;
    zelvar.Main().findChild<QWidget*>(focus)->setFocus();
    // The windows' own handlers stay in place, unlike in textBoxEditing, since they are what
    // writes the text being checked.
    TypeQtKeys(keys);
    auto* written = zelvar.Main().findChild<TEdit*>(box);
    QCOMPARE(written->text(), text);
    QCOMPARE(written->cursorPosition(), 0);
    QVERIFY(!written->hasSelectedText());
    QVERIFY(zelvar.TakeFailures().empty());
}

ZELVAR_TEST_MAIN(TestKeyboardModel)
#include "tst_keyboard_model.moc"

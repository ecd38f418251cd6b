// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The text boxes as a screen reader reads them, through AT-SPI's text
// calls: the piece of text at, before and after an offset, the attribute
// runs, the caret and the selection. Orca builds the line it speaks from
// the attribute runs, so a run that holds no character loses the line's last
// one ("15.2" for "15.24"); and a word asked for at the end of the text must
// come back at all.
#include <QAccessible>
#include <QLineEdit>

#include "key_script.h"
#include "window_fixture.h"

namespace {

// Gives the text interface of a widget, or null when Qt has no accessible interface for it or that
// interface offers no text calls. The tests check the result with QVERIFY before using it. Qt
// keeps ownership of the interface, so callers must not delete it.
QAccessibleTextInterface* Reading(QWidget* box)
{
    QAccessibleInterface* speech = QAccessible::queryAccessibleInterface(box);
    return speech ? speech->textInterface() : nullptr;
}

// A piece as the rows write it: its text, then [start,end).
QString Piece(const QString& text, int start, int end)
{
    // Text and offsets go into one string, so a single comparison covers the three of them and a
    // failure prints them together. An empty piece keeps the separating blank, as in " [5,5)", and
    // a piece that ends in a space shows two, as in "Une  [0,4)".
    return QStringLiteral("%1 [%2,%3)").arg(text).arg(start).arg(end);
}

// Looks only among the direct children of the main window and gives null when no TEdit there has
// that name. The tests use the result unchecked, so a row must name a box that exists.
TEdit* Box(WindowFixture& zelvar, const char* name)
{
    return zelvar.Main().findChild<TEdit*>(name, Qt::FindDirectChildrenOnly);
}

} // namespace

// Qt Test runs each slot once for each row of the _data slot that shares its name with the suffix.
// Each run builds its own WindowFixture, so no text, focus or selection carries over from one row
// to the next.
class TestBoxReading : public QObject {
    Q_OBJECT

private slots:
    void pieces_data();
    void pieces();
    void attributeRuns_data();
    void attributeRuns();
    void caretAndSelection_data();
    void caretAndSelection();
    void keepsWhatQtGives_data();
    void keepsWhatQtGives();
};

void TestBoxReading::pieces_data()
{
    // One row a line, as a table. A box holds one line, one sentence and,
    // for an amount, one word: each is the whole text wherever the caret.
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<QAccessible::TextBoundaryType>("boundary");
    // Counted from 0; it may equal the length of the text, which is where the caret stands after
    // the last character.
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("at");
    // When nothing lies before, the expected piece is empty and sits at the start, [0,0).
    QTest::addColumn<QString>("before");
    // When nothing lies after, the expected piece is empty and sits at the end of the text, [5,5)
    // for "15.24".
    QTest::addColumn<QString>("after");

    using B = QAccessible::TextBoundaryType;
    QTest::newRow("15.24 char at start") << "15.24" << B::CharBoundary << 0 << "1 [0,1)" << " [0,0)" << "5 [1,2)";
    // The point does not split an amount: "15.24" is one word of five characters, so nothing is
    // left before or after it.
    QTest::newRow("15.24 word at start") << "15.24" << B::WordBoundary << 0 << "15.24 [0,5)" << " [0,0)" << " [5,5)";
    QTest::newRow("15.24 sentence at start") << "15.24" << B::SentenceBoundary << 0 << "15.24 [0,5)" << " [0,0)" << " [5,5)";
    QTest::newRow("15.24 line at start") << "15.24" << B::LineBoundary << 0 << "15.24 [0,5)" << " [0,0)" << " [5,5)";
    QTest::newRow("15.24 paragraph at start") << "15.24" << B::ParagraphBoundary << 0 << "15.24 [0,5)" << " [0,0)" << " [5,5)";
    QTest::newRow("15.24 char at middle") << "15.24" << B::CharBoundary << 2 << ". [2,3)" << "5 [1,2)" << "2 [3,4)";
    QTest::newRow("15.24 word at middle") << "15.24" << B::WordBoundary << 2 << "15.24 [0,5)" << " [0,0)" << " [5,5)";
    QTest::newRow("15.24 sentence at middle") << "15.24" << B::SentenceBoundary << 2 << "15.24 [0,5)" << " [0,0)" << " [5,5)";
    QTest::newRow("15.24 line at middle") << "15.24" << B::LineBoundary << 2 << "15.24 [0,5)" << " [0,0)" << " [5,5)";
    QTest::newRow("15.24 paragraph at middle") << "15.24" << B::ParagraphBoundary << 2 << "15.24 [0,5)" << " [0,0)" << " [5,5)";
    // No character stands at offset 5, so the piece there is empty, yet the one before it is still
    // the last character, "4" at [4,5).
    QTest::newRow("15.24 char at end") << "15.24" << B::CharBoundary << 5 << " [5,5)" << "4 [4,5)" << " [5,5)";
    // Unlike a character, a word asked for at the end is the last word and not an empty piece; the
    // sentence, line and paragraph rows follow the same rule.
    QTest::newRow("15.24 word at end") << "15.24" << B::WordBoundary << 5 << "15.24 [0,5)" << " [0,0)" << " [5,5)";
    QTest::newRow("15.24 sentence at end") << "15.24" << B::SentenceBoundary << 5 << "15.24 [0,5)" << " [0,0)" << " [5,5)";
    QTest::newRow("15.24 line at end") << "15.24" << B::LineBoundary << 5 << "15.24 [0,5)" << " [0,0)" << " [5,5)";
    QTest::newRow("15.24 paragraph at end") << "15.24" << B::ParagraphBoundary << 5 << "15.24 [0,5)" << " [0,0)" << " [5,5)";
    // With a single character, the character and word pieces agree at offset 0 and part at offset
    // 1, where the character piece is empty and the word is still "0".
    QTest::newRow("0 char at start") << "0" << B::CharBoundary << 0 << "0 [0,1)" << " [0,0)" << " [1,1)";
    QTest::newRow("0 word at start") << "0" << B::WordBoundary << 0 << "0 [0,1)" << " [0,0)" << " [1,1)";
    QTest::newRow("0 sentence at start") << "0" << B::SentenceBoundary << 0 << "0 [0,1)" << " [0,0)" << " [1,1)";
    QTest::newRow("0 line at start") << "0" << B::LineBoundary << 0 << "0 [0,1)" << " [0,0)" << " [1,1)";
    QTest::newRow("0 paragraph at start") << "0" << B::ParagraphBoundary << 0 << "0 [0,1)" << " [0,0)" << " [1,1)";
    QTest::newRow("0 char at end") << "0" << B::CharBoundary << 1 << " [1,1)" << "0 [0,1)" << " [1,1)";
    QTest::newRow("0 word at end") << "0" << B::WordBoundary << 1 << "0 [0,1)" << " [0,0)" << " [1,1)";
    QTest::newRow("0 sentence at end") << "0" << B::SentenceBoundary << 1 << "0 [0,1)" << " [0,0)" << " [1,1)";
    QTest::newRow("0 line at end") << "0" << B::LineBoundary << 1 << "0 [0,1)" << " [0,0)" << " [1,1)";
    QTest::newRow("0 paragraph at end") << "0" << B::ParagraphBoundary << 1 << "0 [0,1)" << " [0,0)" << " [1,1)";
    // In an empty box offset 0 is both start and end, so each of the three pieces is empty at
    // [0,0), whatever the boundary.
    QTest::newRow("empty char at start") << "" << B::CharBoundary << 0 << " [0,0)" << " [0,0)" << " [0,0)";
    QTest::newRow("empty word at start") << "" << B::WordBoundary << 0 << " [0,0)" << " [0,0)" << " [0,0)";
    QTest::newRow("empty sentence at start") << "" << B::SentenceBoundary << 0 << " [0,0)" << " [0,0)" << " [0,0)";
    QTest::newRow("empty line at start") << "" << B::LineBoundary << 0 << " [0,0)" << " [0,0)" << " [0,0)";
    QTest::newRow("empty paragraph at start") << "" << B::ParagraphBoundary << 0 << " [0,0)" << " [0,0)" << " [0,0)";
    // The digits repeat here, so the offsets alone tell one "9" from the next: [0,1) at the offset
    // and [1,2) after it.
    QTest::newRow("99.97 char at start") << "99.97" << B::CharBoundary << 0 << "9 [0,1)" << " [0,0)" << "9 [1,2)";
    QTest::newRow("99.97 word at start") << "99.97" << B::WordBoundary << 0 << "99.97 [0,5)" << " [0,0)" << " [5,5)";
    QTest::newRow("99.97 sentence at start") << "99.97" << B::SentenceBoundary << 0 << "99.97 [0,5)" << " [0,0)" << " [5,5)";
    QTest::newRow("99.97 line at start") << "99.97" << B::LineBoundary << 0 << "99.97 [0,5)" << " [0,0)" << " [5,5)";
    QTest::newRow("99.97 paragraph at start") << "99.97" << B::ParagraphBoundary << 0 << "99.97 [0,5)" << " [0,0)" << " [5,5)";
    QTest::newRow("99.97 char at middle") << "99.97" << B::CharBoundary << 2 << ". [2,3)" << "9 [1,2)" << "9 [3,4)";
    QTest::newRow("99.97 word at middle") << "99.97" << B::WordBoundary << 2 << "99.97 [0,5)" << " [0,0)" << " [5,5)";
    QTest::newRow("99.97 sentence at middle") << "99.97" << B::SentenceBoundary << 2 << "99.97 [0,5)" << " [0,0)" << " [5,5)";
    QTest::newRow("99.97 line at middle") << "99.97" << B::LineBoundary << 2 << "99.97 [0,5)" << " [0,0)" << " [5,5)";
    QTest::newRow("99.97 paragraph at middle") << "99.97" << B::ParagraphBoundary << 2 << "99.97 [0,5)" << " [0,0)" << " [5,5)";
    QTest::newRow("99.97 char at end") << "99.97" << B::CharBoundary << 5 << " [5,5)" << "7 [4,5)" << " [5,5)";
    QTest::newRow("99.97 word at end") << "99.97" << B::WordBoundary << 5 << "99.97 [0,5)" << " [0,0)" << " [5,5)";
    QTest::newRow("99.97 sentence at end") << "99.97" << B::SentenceBoundary << 5 << "99.97 [0,5)" << " [0,0)" << " [5,5)";
    QTest::newRow("99.97 line at end") << "99.97" << B::LineBoundary << 5 << "99.97 [0,5)" << " [0,0)" << " [5,5)";
    QTest::newRow("99.97 paragraph at end") << "99.97" << B::ParagraphBoundary << 5 << "99.97 [0,5)" << " [0,0)" << " [5,5)";
    // The messages the display shows: words run to the next word's start.
    QTest::newRow("message word at a space") << "Une seule virgule suffit !" << B::WordBoundary << 3 << "Une  [0,4)" << " [0,0)" << "seule  [4,10)";
    // Ranges are half open: offset 4 ends "Une " and begins "seule ", and belongs to the word it
    // begins.
    QTest::newRow("message word at its start") << "Une seule virgule suffit !" << B::WordBoundary << 4 << "seule  [4,10)" << "Une  [0,4)" << "virgule  [10,18)";
    // Offset 25 is the exclamation mark. It makes no word of its own: the last word runs from 18
    // to the end of the text, blank and mark included.
    QTest::newRow("message last word") << "Une seule virgule suffit !" << B::WordBoundary << 25 << "suffit ! [18,26)" << "virgule  [10,18)" << " [26,26)";
    QTest::newRow("message at its end") << "Une seule virgule suffit !" << B::WordBoundary << 26 << "suffit ! [18,26)" << "virgule  [10,18)" << " [26,26)";
    QTest::newRow("message sentence") << "Une seule virgule suffit !" << B::SentenceBoundary << 10 << "Une seule virgule suffit ! [0,26)" << " [0,0)" << " [26,26)";
    // The accented letter counts as one character, although SetText is handed it as two bytes of
    // UTF-8: "zéro" is [13,17).
    QTest::newRow("accented word") << "Division par zéro" << B::WordBoundary << 15 << "zéro [13,17)" << "par  [9,13)" << " [17,17)";
    // A leading minus is a piece of its own, so a negative amount reads as two words, "-" at [0,1)
    // and "3.5" at [1,4).
    QTest::newRow("sign before a word") << "-3.5" << B::WordBoundary << 0 << "- [0,1)" << " [0,0)" << "3.5 [1,4)";
    QTest::newRow("number after its sign") << "-3.5" << B::WordBoundary << 2 << "3.5 [1,4)" << "- [0,1)" << " [4,4)";
    // Offsets count characters, not UTF-16 units.
    QTest::newRow("character beyond 16 bits") << "1\U0001F600" "2" << B::CharBoundary << 1 << "\U0001F600 [1,2)" << "1 [0,1)" << "2 [2,3)";
    // The text has three characters in four UTF-16 units. The "2" is therefore at offset 2, though
    // its index in the QString is 3, and the end of the text is 3.
    QTest::newRow("after a character beyond 16 bits") << "1\U0001F600" "2" << B::CharBoundary << 2 << "2 [2,3)" << "\U0001F600 [1,2)" << " [3,3)";
    // clang-format on
}

// Every piece at an offset contains it, the pieces of a kind follow each
// other without gap, and nothing lies before the first or after the last.
void TestBoxReading::pieces()
{
    QFETCH(QString, text);
    QFETCH(QAccessible::TextBoundaryType, boundary);
    QFETCH(int, offset);
    QFETCH(QString, at);
    QFETCH(QString, before);
    QFETCH(QString, after);

    WindowFixture zelvar;
    TEdit* box = Box(zelvar, "Euro");
    box->SetText(text.toStdString());
    QAccessibleTextInterface* reading = Reading(box);
    QVERIFY(reading);
    // No offset is negative, so a call that leaves start or end unset cannot match the first
    // expected piece.
    int start = -9;
    int end = -9;
    QString piece = reading->textAtOffset(offset, boundary, &start, &end);
    QCOMPARE(Piece(piece, start, end), at);
    piece = reading->textBeforeOffset(offset, boundary, &start, &end);
    QCOMPARE(Piece(piece, start, end), before);
    piece = reading->textAfterOffset(offset, boundary, &start, &end);
    QCOMPARE(Piece(piece, start, end), after);
}

void TestBoxReading::attributeRuns_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("amount") << "15.24";
    QTest::newRow("zero") << "0";
    // The loop over the runs does not turn for this row; what is checked is a character count of 0
    // and an empty text.
    QTest::newRow("empty") << "";
    QTest::newRow("message") << "Une seule virgule suffit !";
}

// Read as Orca reads a line: run after run from the start, each asked for at
// the first offset the runs so far leave out. Together they cover the text,
// and each holds the character it was asked about.
void TestBoxReading::attributeRuns()
{
    QFETCH(QString, text);

    WindowFixture zelvar;
    TEdit* box = Box(zelvar, "Franc");
    box->SetText(text.toStdString());
    QAccessibleTextInterface* reading = Reading(box);
    QVERIFY(reading);
    // QString::size counts UTF-16 units, so this equality holds only for rows without characters
    // beyond 16 bits.
    QCOMPARE(reading->characterCount(), text.size());
    int covered = 0;
    while (covered < text.size()) {
        int start = -9;
        int end = -9;
        // Only the bounds of the run matter here; the attribute string that the call returns is
        // dropped.
        reading->attributes(covered, &start, &end);
        // Besides being the point of the test, this keeps the loop moving: a run that ended at
        // covered would be asked for again without end. For "15.24", one run [0,5) ends the loop
        // after a single turn.
        QVERIFY2(start <= covered && covered < end,
                 qPrintable(QStringLiteral("run [%1,%2) at %3").arg(start).arg(end).arg(covered)));
        QVERIFY(end <= text.size());
        covered = end;
    }
    QCOMPARE(reading->text(0, covered), text);
}

void TestBoxReading::caretAndSelection_data()
{
    // One row a line, as a table.
    // clang-format off
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("selected");  // "" when nothing is

    // Entering a box by Tab selects its whole text and leaves the caret at the end of the
    // selection.
    QTest::newRow("entered by Tab") << "Tab" << "Franc" << 1 << "0 [0,1)";
    // The conversion of 100 francs writes 15.24 into Euro, and the two Tabs then go from Franc by
    // way of Total to Euro.
    QTest::newRow("result entered by Tab") << "Tab 100 Right Tab Tab" << "Euro" << 5 << "15.24 [0,5)";
    QTest::newRow("entered backwards") << "Tab 100 Right Shift+Tab:Euro" << "Euro" << 5 << "15.24 [0,5)";
    // The typed text replaces the "0" that Tab had selected, so the caret ends at 5, not 6, and
    // nothing stays selected.
    QTest::newRow("typed") << "Tab 99.97" << "Franc" << 5 << "";
    // Up moves the caret one character back in a box: two presses take it from 5 to 3.
    QTest::newRow("caret moved back") << "Tab 99.97 Up Up" << "Franc" << 3 << "";
    QTest::newRow("caret at the start") << "Tab 99.97 Home" << "Franc" << 0 << "";
    QTest::newRow("caret at the end") << "Tab 99.97 Home End" << "Franc" << 5 << "";
    // With Shift the same two steps select what they pass over, and the caret is at the start of
    // the selection, not at its end.
    QTest::newRow("part selected") << "Tab 99.97 Shift+Up Shift+Up" << "Franc" << 3 << "97 [3,5)";
    // The focus is still in Franc when the conversion fills Euro: text set by the program leaves
    // the caret at 0 and selects nothing.
    QTest::newRow("written by the program") << "Tab 100 Right" << "Euro" << 0 << "";
    // clang-format on
}

// The caret and the selection a screen reader reads are the box's.
void TestBoxReading::caretAndSelection()
{
    QFETCH(QString, keys);
    QFETCH(QString, box);
    QFETCH(int, caret);
    QFETCH(QString, selected);

    WindowFixture zelvar;
    TypeQtKeys(keys);
    TEdit* edit = Box(zelvar, qPrintable(box));
    QAccessibleTextInterface* reading = Reading(edit);
    QVERIFY(reading);
    QCOMPARE(reading->cursorPosition(), caret);
    // The row fixes the expected number; this second comparison ties the interface to the widget's
    // own caret.
    QCOMPARE(reading->cursorPosition(), edit->cursorPosition());
    QCOMPARE(reading->selectionCount(), selected.isEmpty() ? 0 : 1);
    if (!selected.isEmpty()) {
        int start = -9;
        int end = -9;
        reading->selection(0, &start, &end);
        // The selected text is read back through the interface at the offsets it reported, so
        // wrong offsets show up as wrong text too.
        QCOMPARE(Piece(reading->text(start, end), start, end), selected);
    }
}

void TestBoxReading::keepsWhatQtGives_data()
{
    QTest::addColumn<QString>("box");
    QTest::newRow("display") << "Edit";
    QTest::newRow("francs") << "Franc";
    QTest::newRow("change, read-only") << "Rendu";
}

// Beside the text, a box says what Qt says of a line edit like it.
void TestBoxReading::keepsWhatQtGives()
{
    QFETCH(QString, box);

    WindowFixture zelvar;
    // Fills the boxes first, so that values are compared on real amounts: Franc holds 100 and
    // Rendu holds 15.25, which is 30.49 less 15.24.
    TypeQtKeys("Tab 100 Right Tab 200 Down");
    TEdit* edit = Box(zelvar, qPrintable(box));
    // A child of the main window, so that both boxes have the same accessible parent. It is
    // declared after the fixture and so destroyed before it; the window then no longer has it
    // among the children it deletes.
    QLineEdit twin(&zelvar.Main());
    twin.setText(edit->text());
    twin.setReadOnly(edit->isReadOnly());
    twin.setAccessibleName(edit->accessibleName());
    twin.setAccessibleDescription(edit->accessibleDescription());
    twin.setGeometry(edit->geometry());
    // A child added to a window that is already shown stays hidden until it is shown itself, and
    // its state would then differ from the box's.
    twin.show();
    QAccessibleInterface* ours = QAccessible::queryAccessibleInterface(edit);
    QAccessibleInterface* qts = QAccessible::queryAccessibleInterface(&twin);
    QVERIFY(ours && qts);
    QCOMPARE(ours->role(), qts->role());
    for (QAccessible::Text which : {QAccessible::Name, QAccessible::Description, QAccessible::Value})
        QCOMPARE(ours->text(which), qts->text(which));
    // The states are copies, so clearing a flag below changes neither widget.
    QAccessible::State ourState = ours->state();
    QAccessible::State qtState = qts->state();
    ourState.focused = qtState.focused = false; // one of them only has the focus
    QCOMPARE(ourState, qtState);
    // Asked of the read-only box as well: the editable text interface must be there whether or not
    // the box accepts typing.
    QVERIFY(ours->interface_cast(QAccessible::EditableTextInterface));
    QCOMPARE(ours->parent()->object(), qts->parent()->object());
}

ZELVAR_TEST_MAIN(TestBoxReading)
#include "tst_box_reading.moc"

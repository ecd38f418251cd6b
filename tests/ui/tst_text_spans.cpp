// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The pieces of a text as a screen reader asks for them, without a window:
// what the boxes cannot hold (line feeds, several sentences) and offsets out
// of the text, by table; then, for every kind of piece, that the pieces tile
// the text and each contains the offsets it is asked at. What the boxes
// give through their interface is tst_box_reading's.
#include <QTest>

#include "text_spans.h"

using namespace text_spans;
using B = QAccessible;

namespace text_spans {
char* toString(const Span& span)
{
    return qstrdup(qPrintable(QStringLiteral("[%1,%2)").arg(span.Start).arg(span.End)));
}
} // namespace text_spans

namespace {

// A piece as the rows write it: its text, then [start,end).
QString Piece(const QString& text, Span span)
{
    return QStringLiteral("%1 [%2,%3)").arg(Slice(text, span)).arg(span.Start).arg(span.End);
}

const char* KindName(QAccessible::TextBoundaryType boundary)
{
    switch (boundary) {
    case B::CharBoundary: return "char";
    case B::WordBoundary: return "word";
    case B::SentenceBoundary: return "sentence";
    case B::LineBoundary: return "line";
    case B::ParagraphBoundary: return "paragraph";
    case B::NoBoundary: break;
    }
    return "none";
}

} // namespace

class TestTextSpans : public QObject {
    Q_OBJECT

private slots:
    void pieces_data();
    void pieces();
    void offsets_data();
    void offsets();
    void tiling_data();
    void tiling();
};

void TestTextSpans::pieces_data()
{
    // One row a line, as a table.
    // clang-format off
    QTest::addColumn<QString>("text");
    QTest::addColumn<QAccessible::TextBoundaryType>("boundary");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("at");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");

    const QString lines = QStringLiteral("Une seule\nvirgule");
    QTest::newRow("first line, its line feed with it") << lines << B::LineBoundary << 0 << "Une seule\n [0,10)" << " [0,0)" << "virgule [10,17)";
    QTest::newRow("line at its line feed") << lines << B::LineBoundary << 9 << "Une seule\n [0,10)" << " [0,0)" << "virgule [10,17)";
    QTest::newRow("second line") << lines << B::LineBoundary << 10 << "virgule [10,17)" << "Une seule\n [0,10)" << " [17,17)";
    QTest::newRow("last line at the end") << lines << B::LineBoundary << 17 << "virgule [10,17)" << "Une seule\n [0,10)" << " [17,17)";
    QTest::newRow("paragraphs as lines") << lines << B::ParagraphBoundary << 12 << "virgule [10,17)" << "Une seule\n [0,10)" << " [17,17)";
    QTest::newRow("word before a line feed keeps it") << lines << B::WordBoundary << 9 << "seule\n [4,10)" << "Une  [0,4)" << "virgule [10,17)";
    QTest::newRow("empty line between two") << "a\n\nb" << B::LineBoundary << 2 << "\n [2,3)" << "a\n [0,2)" << "b [3,4)";
    QTest::newRow("text ending in a line feed, at the end") << "15.24\n" << B::LineBoundary << 6 << "15.24\n [0,6)" << " [0,0)" << " [6,6)";

    const QString sentences = QStringLiteral("Division par zéro. Une seule virgule suffit !");
    QTest::newRow("first sentence, its space with it") << sentences << B::SentenceBoundary << 0 << "Division par zéro.  [0,19)" << " [0,0)" << "Une seule virgule suffit ! [19,45)";
    QTest::newRow("sentence at its space") << sentences << B::SentenceBoundary << 18 << "Division par zéro.  [0,19)" << " [0,0)" << "Une seule virgule suffit ! [19,45)";
    QTest::newRow("last sentence at the end") << sentences << B::SentenceBoundary << 45 << "Une seule virgule suffit ! [19,45)" << "Division par zéro.  [0,19)" << " [45,45)";
    QTest::newRow("word after a sentence's point") << sentences << B::WordBoundary << 17 << "zéro.  [13,19)" << "par  [9,13)" << "Une  [19,23)";

    QTest::newRow("offset before the text: char") << "15.24" << B::CharBoundary << -3 << "1 [0,1)" << " [0,0)" << "5 [1,2)";
    QTest::newRow("offset past the text: char") << "15.24" << B::CharBoundary << 9 << " [5,5)" << "4 [4,5)" << " [5,5)";
    QTest::newRow("offset past the text: word") << "15.24" << B::WordBoundary << 9 << "15.24 [0,5)" << " [0,0)" << " [5,5)";
    QTest::newRow("character beyond 16 bits between spaces") << "1 \U0001F600 2" << B::CharBoundary << 2 << "\U0001F600 [2,3)" << "  [1,2)" << "  [3,4)";
    // clang-format on
}

void TestTextSpans::pieces()
{
    QFETCH(QString, text);
    QFETCH(QAccessible::TextBoundaryType, boundary);
    QFETCH(int, offset);
    QFETCH(QString, at);
    QFETCH(QString, before);
    QFETCH(QString, after);

    QCOMPARE(Piece(text, At(text, offset, boundary)), at);
    QCOMPARE(Piece(text, Before(text, offset, boundary)), before);
    QCOMPARE(Piece(text, After(text, offset, boundary)), after);
}

// Offsets count characters, a character beyond 16 bits being two UTF-16
// units; both ways clamp to the text.
void TestTextSpans::offsets_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("characters");

    const QString wide = QStringLiteral(
        "1\U0001F600"
        "2");
    QTest::newRow("plain: start") << "15.24" << 0 << 0 << 5;
    QTest::newRow("plain: end") << "15.24" << 5 << 5 << 5;
    QTest::newRow("wide: before the wide character") << wide << 1 << 1 << 3;
    QTest::newRow("wide: after the wide character") << wide << 2 << 3 << 3;
    QTest::newRow("wide: end") << wide << 3 << 4 << 3;
    QTest::newRow("empty") << "" << 0 << 0 << 0;
}

void TestTextSpans::offsets()
{
    QFETCH(QString, text);
    QFETCH(int, offset);
    QFETCH(int, index);
    QFETCH(int, characters);

    QCOMPARE(CharacterCount(text), characters);
    QCOMPARE(IndexOf(text, offset), index);
    QCOMPARE(OffsetOf(text, index), offset);
    QCOMPARE(IndexOf(text, characters + 2), int(text.size()));
    QCOMPARE(OffsetOf(text, -1), 0);
    QCOMPARE(OffsetOf(text, int(text.size()) + 2), characters);
}

void TestTextSpans::tiling_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QAccessible::TextBoundaryType>("boundary");

    const QStringList texts = {
        QString(),
        QStringLiteral("0"),
        QStringLiteral("-3.5"),
        QStringLiteral("Une seule virgule suffit !"),
        QStringLiteral("Division par zéro. Une seule virgule suffit !"),
        QStringLiteral("Une seule\nvirgule"),
        QStringLiteral("a\n\nb\n"),
        QStringLiteral("1 \U0001F600 2"),
    };
    for (const QString& text : texts)
        for (const auto boundary :
             {B::CharBoundary, B::WordBoundary, B::SentenceBoundary, B::LineBoundary, B::ParagraphBoundary})
            QTest::addRow("%s/%s", qPrintable(QString(text).replace(u'\n', u'|')), KindName(boundary))
                << text << boundary;
}

// Walked by After from the first piece, the pieces follow each other without
// gap or overlap to the end of the text; every offset of a piece gives that
// piece, and Before gives the one walked before it.
void TestTextSpans::tiling()
{
    QFETCH(QString, text);
    QFETCH(QAccessible::TextBoundaryType, boundary);

    const int count = CharacterCount(text);
    Span previous{0, 0};
    Span piece = At(text, 0, boundary);
    QCOMPARE(piece.Start, 0);
    while (piece.End > piece.Start || count == 0) {
        QCOMPARE(piece.Start, previous.End);
        for (int offset = piece.Start; offset < piece.End; ++offset)
            QCOMPARE(At(text, offset, boundary), piece);
        QCOMPARE(Before(text, piece.Start, boundary), previous);
        previous = piece;
        piece = After(text, piece.Start, boundary);
        if (count == 0)
            break;
    }
    QCOMPARE(previous.End, count);
    QCOMPARE(piece, (Span{count, count}));
}

QTEST_APPLESS_MAIN(TestTextSpans)
#include "tst_text_spans.moc"

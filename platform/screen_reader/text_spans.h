// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The pieces of a text a screen reader asks for: characters, words,
// sentences, lines, paragraphs, as AT-SPI reads them. Offsets count
// characters (code points, not UTF-16 units); a span [Start, End) ends
// before End. The pieces of one kind tile the text:
//  - a character is one code point;
//  - a word starts where a word begins and runs to the next word's start,
//    the spaces and signs after it included ("Une seule" is "Une " and
//    "seule"); text before the first word is a piece of its own ("-" in
//    "-3.5");
//  - a sentence runs from one sentence start to the next;
//  - a line or a paragraph runs to just after its line feed.
// The piece at an offset contains that offset. At the end of the text, past
// the last character, there is no character ("" at [n, n)) but the caret is
// still in the last word, sentence and line, which are given whole. An empty
// text has one empty piece, [0, 0). Before the first piece and after the
// last there is nothing: "" at [0, 0) and at [n, n).
//   "15.24", word at 5: "15.24" [0, 5); character at 5: "" [5, 5)
//   "15.24", character before 5: "4" [4, 5); word after 2: "" [5, 5)
#pragma once

#include <QAccessible>
#include <QString>

namespace text_spans {

struct Span {
    int Start = 0;
    int End = 0;
    friend bool operator==(const Span&, const Span&) = default;
};

int CharacterCount(const QString& text);
// The UTF-16 index of a character offset, and back; both clamped to the text.
int IndexOf(const QString& text, int offset);
int OffsetOf(const QString& text, int index);
// The characters of a span.
QString Slice(const QString& text, Span span);

Span At(const QString& text, int offset, QAccessible::TextBoundaryType boundary);
Span Before(const QString& text, int offset, QAccessible::TextBoundaryType boundary);
Span After(const QString& text, int offset, QAccessible::TextBoundaryType boundary);

} // namespace text_spans

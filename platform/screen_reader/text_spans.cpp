// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "text_spans.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <vector>

namespace text_spans {

namespace {

// Where the pieces of a kind start, as character offsets, 0 first; never
// the end of the text.
std::vector<int> Starts(const QString& text, QAccessible::TextBoundaryType boundary)
{
    // Starting with 0 keeps back() valid in the lambda below and guarantees At a start at or
    // before any offset, even in an empty text.
    std::vector<int> starts{0};
    const int count = CharacterCount(text);
    // Takes a UTF-16 index and stores a character offset. Only growing offsets below the end are
    // kept, so the list stays sorted, as the binary search in At requires. In "a\n" the line feed
    // proposes offset 2, which equals the count and is dropped: no empty last line arises.
    auto add = [&](int index) {
        const int offset = OffsetOf(text, index);
        if (offset > starts.back() && offset < count)
            starts.push_back(offset);
    };
    switch (boundary) {
    case QAccessible::CharBoundary:
        for (int offset = 1; offset < count; ++offset)
            starts.push_back(offset);
        break;
    case QAccessible::WordBoundary:
    case QAccessible::SentenceBoundary: {
        const bool words = boundary == QAccessible::WordBoundary;
        QTextBoundaryFinder finder(words ? QTextBoundaryFinder::Word : QTextBoundaryFinder::Sentence, text);
        // The finder returns -1 once the text is used up, which ends the loop; position 0 is in
        // the list already.
        for (qsizetype index = finder.toNextBoundary(); index > 0; index = finder.toNextBoundary()) {
            // A word begins where a word item starts; spaces and signs stay
            // with the word before them.
            if (!words || finder.boundaryReasons().testFlag(QTextBoundaryFinder::StartOfItem))
                add(int(index));
        }
        break;
    }
    case QAccessible::LineBoundary:
    case QAccessible::ParagraphBoundary:
        for (qsizetype index = text.indexOf(QLatin1Char('\n')); index >= 0;
             index = text.indexOf(QLatin1Char('\n'), index + 1))
            add(int(index) + 1);
        break;
    case QAccessible::NoBoundary: break;
    }
    return starts;
}

} // namespace

int CharacterCount(const QString& text)
{
    return OffsetOf(text, int(text.size()));
}

int IndexOf(const QString& text, int offset)
{
    int index = 0;
    // A surrogate pair takes two units for one character. A high surrogate that ends the text
    // counts as one, so the index cannot pass the end.
    for (; offset > 0 && index < text.size(); --offset)
        index += text.at(index).isHighSurrogate() && index + 1 < text.size() ? 2 : 1;
    return index;
}

int OffsetOf(const QString& text, int index)
{
    index = std::clamp(index, 0, int(text.size()));
    int offset = 0;
    // An index in the middle of a pair counts the whole pair: for a text of one pair, index 1
    // gives offset 1.
    for (int i = 0; i < index; ++offset)
        i += text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    return offset;
}

QString Slice(const QString& text, Span span)
{
    const int start = IndexOf(text, span.Start);
    return text.mid(start, IndexOf(text, span.End) - start);
}

Span At(const QString& text, int offset, QAccessible::TextBoundaryType boundary)
{
    const int count = CharacterCount(text);
    offset = std::clamp(offset, 0, count);
    if (boundary == QAccessible::CharBoundary)
        return offset < count ? Span{offset, offset + 1} : Span{count, count};
    const std::vector<int> starts = Starts(text, boundary);
    // The first start beyond the offset ends the piece, and the one before it begins it. "Une
    // seule" has word starts 0 and 4: offset 3 gives [0, 4), offset 4 finds no later start and
    // gives [4, 9).
    const auto next = std::upper_bound(starts.begin(), starts.end(), offset);
    return {*(next - 1), next == starts.end() ? count : *next};
}

Span Before(const QString& text, int offset, QAccessible::TextBoundaryType boundary)
{
    const Span at = At(text, offset, boundary);
    // The character just before this piece belongs to the previous one. At the end of "15.24" the
    // character piece is [5, 5), so offset 4 is looked up and gives [4, 5).
    return at.Start == 0 ? Span{0, 0} : At(text, at.Start - 1, boundary);
}

Span After(const QString& text, int offset, QAccessible::TextBoundaryType boundary)
{
    const int count = CharacterCount(text);
    const Span at = At(text, offset, boundary);
    // End is exclusive, so it is also the first offset of the next piece.
    return at.End >= count ? Span{count, count} : At(text, at.End, boundary);
}

} // namespace text_spans

// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "edit_accessible.h"

#include <QAccessibleWidget>
#include <QLineEdit>

#include <algorithm>
#include <utility>

#include "accessible_box.h"
#include "text_spans.h"

using namespace text_spans;

namespace {

// Answers a screen reader's questions about one text box by asking the line edit afresh at each
// call, so no copy of the text or caret can go stale. Offsets from the reader pass through IndexOf
// to become positions in the line edit's string, and positions going back pass through OffsetOf;
// the two are not interchangeable. Text is read through Shown, which is empty for a hidden text.
// EditInterface builds this interface for Qt, and AttachEditAccessibility makes sure that a box
// gets it even when Qt has already made another.
class EditAccessible : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
public:
    EditAccessible(QLineEdit* edit, const TAccessibleBox* box)
        : QAccessibleWidget(edit, QAccessible::EditableText), Box(box)
    {
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    // Qt finds the text interfaces through this call, not through the base classes. The result is
    // a void pointer, so each base must be cast to by name: with several bases their addresses
    // differ.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // As Qt's: a read-only box is still an editable text, read-only.
        state.readOnly = Edit()->isReadOnly();
        state.editable = true;
        state.passwordEdit = Edit()->echoMode() != QLineEdit::Normal;
        state.selectableText = true;
        return state;
    }

    QString text(QAccessible::Text which) const override
    {
        if (which == QAccessible::Value)
            return Shown();
        QString said = QAccessibleWidget::text(which);
        // The placeholder stands in only when the widget has no description of its own.
        if (said.isEmpty() && which == QAccessible::Description)
            said = Edit()->placeholderText();
        return said;
    }

    void setText(QAccessible::Text which, const QString& text) override
    {
        if (which == QAccessible::Value && !Edit()->isReadOnly())
            Edit()->setText(text);
        else
            QAccessibleWidget::setText(which, text);
    }

    // The text

    int characterCount() const override { return CharacterCount(Shown()); }

    QString text(int startOffset, int endOffset) const override
    {
        const QString shown = Shown();
        const int count = CharacterCount(shown);
        // The end is settled before the start, because std::clamp needs its lower bound no higher
        // than its upper one. In "12.50", 3 and -1 become 3 and 5, giving "50"; 7 and 2 become the
        // empty span at 2.
        if (endOffset < 0 || endOffset > count)
            endOffset = count;
        startOffset = std::clamp(startOffset, 0, endOffset);
        return Slice(shown, {startOffset, endOffset});
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override
    {
        const QString shown = Shown();
        return Give(shown, At(shown, Offset(offset), boundary), startOffset, endOffset);
    }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override
    {
        const QString shown = Shown();
        return Give(shown, Before(shown, Offset(offset), boundary), startOffset, endOffset);
    }

    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override
    {
        const QString shown = Shown();
        return Give(shown, After(shown, Offset(offset), boundary), startOffset, endOffset);
    }

    // One look over the whole text, with no attribute of its own: one run.
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        Q_UNUSED(offset);
        *startOffset = 0;
        *endOffset = characterCount();
        return QString();
    }

    int cursorPosition() const override { return OffsetOf(Shown(), Edit()->cursorPosition()); }

    void setCursorPosition(int position) override { Edit()->setCursorPosition(IndexOf(Shown(), position)); }

    int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
        // Both offsets are already 0 here, so a caller asking for a selection that is not there
        // still reads defined values.
        if (selectionIndex != 0 || !Edit()->hasSelectedText())
            return;
        const QString shown = Shown();
        *startOffset = OffsetOf(shown, Edit()->selectionStart());
        *endOffset = OffsetOf(shown, Edit()->selectionEnd());
    }

    // A line edit holds one selection, so adding one replaces the current one.
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }

    void removeSelection(int selectionIndex) override
    {
        if (selectionIndex == 0)
            Edit()->deselect();
    }

    void setSelection(int selectionIndex, int startOffset, int endOffset) override
    {
        if (selectionIndex != 0)
            return;
        const QString shown = Shown();
        const int start = IndexOf(shown, startOffset);
        // QLineEdit takes a start and a length. Positions 1 and 4 give length 3; 4 and 1 give -3,
        // which selects backwards and leaves the caret at 1.
        Edit()->setSelection(start, IndexOf(shown, endOffset) - start);
    }

    QRect characterRect(int offset) const override { return Box->CharacterRect(IndexOf(Shown(), offset)); }

    int offsetAtPoint(const QPoint& point) const override
    {
        const QPoint local = Edit()->mapFromGlobal(point);
        if (!Edit()->rect().contains(local))
            return -1;
        return OffsetOf(Shown(), Edit()->cursorPositionAt(local));
    }

    void scrollToSubstring(int startIndex, int endIndex) override
    {
        const QString shown = Shown();
        // The last move decides: the caret stays at the start of the substring, and the line edit
        // keeps its caret in view. Moving it also drops the selection.
        Edit()->setCursorPosition(IndexOf(shown, endIndex));
        Edit()->setCursorPosition(IndexOf(shown, startIndex));
    }

    // Editing, as a screen reader may ask; a read-only box stays as it is.

    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, QString()); }

    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }

    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        if (Edit()->isReadOnly())
            return;
        QString shown = Shown();
        const int start = IndexOf(shown, std::min(startOffset, endOffset));
        // Offsets may come in either order. Replacing 3 to 5 of "12.50" with "75" removes two
        // characters from 3 and gives "12.75". The whole text is set anew, so the caret goes to
        // the end and textChanged is emitted, but not textEdited.
        Edit()->setText(shown.replace(start, IndexOf(shown, std::max(startOffset, endOffset)) - start, text));
    }

private:
    QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }

    // The same object as the line edit, seen through its other base; not owned.
    const TAccessibleBox* Box;

    // What the box shows; a hidden text is not read.
    QString Shown() const { return Edit()->echoMode() == QLineEdit::Normal ? Edit()->text() : QString(); }

    // -1 is the end of the text and -2 the caret, as some readers ask.
    int Offset(int offset) const
    {
        if (offset == -1)
            return characterCount();
        if (offset == -2)
            return cursorPosition();
        return offset;
    }

    static QString Give(const QString& shown, Span span, int* startOffset, int* endOffset)
    {
        *startOffset = span.Start;
        *endOffset = span.End;
        return Slice(shown, span);
    }
};

QAccessibleInterface* EditInterface(const QString&, QObject* object)
{
    // Ours only: Qt's own line edits keep Qt's interface.
    auto* edit = qobject_cast<QLineEdit*>(object);
    // A cast across to an unrelated base, which succeeds only once construction has got past the
    // QLineEdit part. Null from this factory lets Qt ask the next one.
    auto* box = dynamic_cast<const TAccessibleBox*>(object);
    return edit && box ? new EditAccessible(edit, box) : nullptr;
}

} // namespace

// Call this from the box's own constructor or later, when the object can already be recognised as
// a TAccessibleBox.
void AttachEditAccessibility(QLineEdit& edit)
{
    // Qt keeps its factories for the whole process: ours goes in once.
    static bool installed = false;
    if (!std::exchange(installed, true))
        QAccessible::installFactory(EditInterface);
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&edit);
    if (made && !dynamic_cast<EditAccessible*>(made)) {
        // Qt caches one interface for each object, so a new query alone would return the old one.
        // After this call the pointer in made is dead; the query that follows builds and caches
        // the replacement, which Qt owns.
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
        QAccessible::queryAccessibleInterface(&edit);
    }
}

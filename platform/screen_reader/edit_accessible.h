// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader reads of our text boxes (TEdit). Qt's interface for line edits
// gives a text attribute run that holds no character ([offset, offset)),
// which makes Orca drop a line's last character ("15.2" for "15.24", nothing
// for "0"), and loops for ever when asked for the word or sentence at the
// end of the text. Ours keeps what Qt gives a line edit (role, states,
// name, description, value, editing) and reads the text by the pieces of
// text_spans.h: every piece and every run asked about at an offset contains
// it, offsets count characters, the caret and the selection are the box's.
#pragma once

class QLineEdit;

// Has the box read through our interface, from its constructor: the first
// call installs the factory. A screen reader that is on may have had Qt
// make its own interface while the line-edit part was built (the box was
// none of ours yet); that one is dropped. The box is a QLineEdit that is a
// TAccessibleBox (accessible_box.h).
void AttachEditAccessibility(QLineEdit& edit);

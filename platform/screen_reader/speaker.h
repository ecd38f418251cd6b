// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How a message reaches a screen reader while the focus is in a box: as an
// announcement where Qt has one (Qt 6.8 and later, which AT-SPI carries as
// object:announcement); before that, as a change of the box's description,
// which Orca says when it is the focused object's, sent on the AT-SPI
// bridge's own connection since Qt 6.4's bridge sends no words with it.
// Either way the box's description itself is never changed: a screen
// reader reads the box's own afterwards ("where am I").
#pragma once

#include <QString>

#include <functional>

#include "accessibility_internals.h"

class QWidget;

namespace speaker {

void Say(QWidget& box, const QString& message);

#if !ZELVAR_QT_ANNOUNCES
// Sees each message as it is said, with the box that says it, for tests.
// Qt 6.4 only: there the message leaves on the bridge's own D-Bus
// connection and nowhere else, which leaves nothing a test could read in
// the program (no Qt accessibility event; offscreen, no bus at all). Qt
// 6.8's announcement reaches Qt's accessibility update handler, where a
// test records it as QTestAccessibility does.
extern std::function<void(QWidget& box, const QString& message)> OnSaid;
#endif

} // namespace speaker

// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "qt_internals.h"

#include <QCoreApplication>
#include <QMoveEvent>
#include <QWidget>
#include <QWindow>

namespace qt_internals {

void RetakeFrame(QWindow& window)
{
    QMoveEvent moved(window.position(), window.position());
    // sendEvent delivers before it returns, so the event may live on the stack and the copy is
    // fresh for the caller's next line.
    QCoreApplication::sendEvent(&window, &moved);
}

void ShowWithoutActivating(QWindow& window, bool withoutActivating)
{
    // The property stays on the window between showings, so false has to be written as well.
    window.setProperty("_q_showWithoutActivating", withoutActivating);
}

void RequestActivation(QWidget& window)
{
    window.activateWindow();
}

} // namespace qt_internals

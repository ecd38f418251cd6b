// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program minimised and restored with its windows as the user left
// them: the one that was active active again, the focus where it was, no
// amount reset, a window the user had minimised alone still minimised.
// Told once for the suites that play it: offscreen, where the platform
// activates every window it maps, as some window managers do, and on X,
// where the window manager minimises and restores the program at a task
// bar's request.
#pragma once

#include <QMetaType>
#include <QTest>
#include <QThread>
#include <QWidget>

#include <vector>

#include "restoring.h"
#include "window_fixture.h"
#include "x_desktop.h"

// The help window's activation, handed out as it was mapped, comes after
// Qt has named the main window active: at once, or while the program is
// kept waiting past the settle time, as on a busy machine.
enum class TLate { No, Yes, WhileWaiting };

Q_DECLARE_METATYPE(TLate)

// How the user left the program before minimising it, and what the window
// system does on the way back.
struct RestoreStory {
    bool HelpOpen = false;
    bool HelpActive = false;
    // The help window minimised on its own first, where the window manager
    // offers that.
    bool HelpMinimizedAlone = false;
    // Played offscreen only, where its time is the test's.
    TLate LateActivation = TLate::No;
};

// Plays the story from the main window active, the help window hidden;
// activations counts the main window's activations. A skip or a failed
// check ends it: call it last.
inline void MinimiseAndRestore(WindowFixture& zelvar, const ActivationCount& activations, const RestoreStory& story)
{
    TCalckey& main = zelvar.Main();
    TAid& help = zelvar.Help();
    if (story.HelpOpen)
        QVERIFY(zelvar.ShowHelpBehindMain());
    main.Franc->setFocus();
    main.Franc->SetText("");
    TypeKeys("1 0 0 Right");
    QTRY_COMPARE(main.Euro->Text(), "15.24");
    if (story.HelpActive) {
        Activate(help);
        QTRY_VERIFY(ActiveNow(help));
        QVERIFY(WaitActive(help));
    }
    if (story.HelpMinimizedAlone) {
        // Some window managers minimise no window left out of the task bar
        // (mutter), which would have no way back from there.
        Minimize(help);
        if (OnX() && !QTest::qWaitFor([&] { return xdesktop::Iconic(Id(help)); }, 3000))
            QSKIP("the window manager does not minimise a window out of the task bar");
        QTRY_VERIFY(help.isMinimized());
        QTRY_VERIFY(ActiveNow(main));
    }
    QWidget& active = story.HelpActive ? static_cast<QWidget&>(help) : main;
    QWidget& other = story.HelpActive ? static_cast<QWidget&>(main) : help;
    QWidget* const focused = QApplication::focusWidget();
    QVERIFY(focused);
    const int activated = activations.Count;

    Minimize(main);
    QTRY_VERIFY(main.isMinimized());
    QTRY_VERIFY(!help.isVisible());
    if (OnX()) {
        // Iconic, not unmapped: a compositing window manager may keep a
        // minimised window mapped, out of sight.
        QTRY_VERIFY(xdesktop::Iconic(Id(main)));
        QTRY_VERIFY(xdesktop::HasAtom(Id(main), "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN"));
        QTRY_VERIFY(!xdesktop::Viewable(Id(help)));
        // The window manager drops the withdrawn help window from its list
        // in its own time, slow on a busy machine.
        const auto onlyMain = [&] {
            return xdesktop::TaskBarEntries(QCoreApplication::applicationPid()) == std::vector<XWindow>{Id(main)};
        };
        QVERIFY(QTest::qWaitFor(onlyMain, 15000));
    }
    // The focus goes to another program's window, as a window system
    // gives it away from a program it minimises (offscreen does not).
    QWidget elsewhere;
    if (!OnX()) {
        elsewhere.show();
        elsewhere.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &elsewhere);
    }
    Restore(main);
    QTRY_VERIFY(!main.isMinimized());
    if (OnX()) {
        QTRY_VERIFY(!xdesktop::Iconic(Id(main)));
        QTRY_VERIFY(!xdesktop::HasAtom(Id(main), "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN"));
        QTRY_VERIFY(xdesktop::Viewable(Id(main)));
    }

    if (story.LateActivation != TLate::No) {
        // Qt names the main window active and every window is exposed;
        // the help window's activation, handed out as it was mapped, comes
        // only now.
        QTRY_COMPARE(QApplication::activeWindow(), &main);
        QTRY_VERIFY(help.windowHandle() && help.windowHandle()->isExposed());
        if (story.LateActivation == TLate::WhileWaiting) {
            // The restore watch has seen the main window active; then the
            // program waits, the activation queued, past the settle time.
            QTest::qWait(100);
            help.activateWindow();
            QThread::msleep(restoring::SettleMs + 100);
        } else {
            help.activateWindow();
        }
        QApplication::processEvents();
    }
    QTRY_VERIFY(ActiveNow(active));
    QVERIFY(WaitActive(active));
    QVERIFY(ActiveNow(active));
    // Still so once any activation on its way has come.
    QTest::qWait(restoring::SettleMs + 100);
    QVERIFY(ActiveNow(active));
    QCOMPARE(QApplication::focusWidget(), focused);
    QCOMPARE(activations.Count, activated);
    QCOMPARE(main.Franc->Text(), "100");
    QCOMPARE(main.Euro->Text(), "15.24");
    QCOMPARE(help.isVisible(), story.HelpOpen);
    QCOMPARE(help.isMinimized(), story.HelpMinimizedAlone);
    if (OnX() && story.HelpMinimizedAlone) {
        QVERIFY(xdesktop::Iconic(Id(help)));
    } else if (OnX()) {
        // Asked for, the mapping is the window manager's to do, in its own
        // time on a busy machine.
        QTRY_COMPARE(xdesktop::Viewable(Id(help)), story.HelpOpen);
        if (story.HelpOpen)
            QTRY_VERIFY(xdesktop::StackPlace(Id(active)) > xdesktop::StackPlace(Id(other)));
    }

    // The keys go where they went.
    if (focused == main.Franc) {
        TypeKeys("3");
        QTRY_COMPARE(main.Franc->Text(), "1003");
    } else {
        QCOMPARE(focused, help.Memo1);
        const qsizetype length = help.Memo1->toPlainText().size();
        TypeKeys("3");
        QTRY_COMPARE(help.Memo1->toPlainText().size(), length + 1);
    }
    QCOMPARE(activations.Count, activated);
}

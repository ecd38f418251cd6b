// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program minimised and restored (restore_story.h), from the start of
// the program: offscreen, and on X at a task bar's request.
#include <QTest>

#include "restore_story.h"
#include "window_fixture.h"

class TestRestoring : public QObject {
    Q_OBJECT

private slots:
    void minimiseAndRestore_data();
    void minimiseAndRestore();
};

void TestRestoring::minimiseAndRestore_data()
{
    // One row a line, as a table.
    // clang-format off
    QTest::addColumn<bool>("helpOpen");
    QTest::addColumn<bool>("helpActive");
    QTest::addColumn<bool>("helpMinimizedAlone");
    QTest::addColumn<TLate>("lateActivation");
    QTest::addColumn<bool>("minimisedAtFirstMap");

    QTest::newRow("main window alone")                        << false << false << false << TLate::No           << false;
    QTest::newRow("help open, back in the main window")       << true  << false << false << TLate::No           << false;
    QTest::newRow("help open and active")                     << true  << true  << false << TLate::No           << false;
    QTest::newRow("help's activation late, main active")      << true  << false << false << TLate::Yes          << false;
    QTest::newRow("help's activation late, program waiting")  << true  << false << false << TLate::WhileWaiting << false;
    QTest::newRow("help minimised alone")                     << true  << false << true  << TLate::No           << false;
    QTest::newRow("help active, main minimised at first map") << true  << true  << false << TLate::No           << true;
    // clang-format on
}

void TestRestoring::minimiseAndRestore()
{
    QFETCH(bool, helpOpen);
    QFETCH(bool, helpActive);
    QFETCH(bool, helpMinimizedAlone);
    QFETCH(TLate, lateActivation);
    QFETCH(bool, minimisedAtFirstMap);
    if (lateActivation != TLate::No && OnX())
        QSKIP("an activation the window manager hands out late is played offscreen, where its time is the test's");

    WindowFixture zelvar(false);
    ActivationCount activations(zelvar.Main());
    // As mutter 48 does now and then: the main window reported minimised as
    // it is first mapped, before it was ever active, and not restored before
    // the user minimises it.
    if (minimisedAtFirstMap)
        zelvar.Application().MainFormMinimized();
    zelvar.Start();
    QTRY_VERIFY(ActiveNow(zelvar.Main()));
    MinimiseAndRestore(zelvar, activations,
                       {.HelpOpen = helpOpen,
                        .HelpActive = helpActive,
                        .HelpMinimizedAlone = helpMinimizedAlone,
                        .LateActivation = lateActivation});
}

ZELVAR_TEST_MAIN(TestRestoring)
#include "tst_restoring.moc"

// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The rule of minimising and restoring, without windows: what each
// activation means in each phase, and when restoring is over. One row a
// path the program's windows can take; the window suites drive the same
// paths through real windows.
#include <QTest>

#include "restore_rule.h"

using namespace restore_rule;

Q_DECLARE_METATYPE(restore_rule::TPhase)
Q_DECLARE_METATYPE(restore_rule::TMeaning)

class TestRestoreRule : public QObject {
    Q_OBJECT

private slots:
    void activation_data();
    void activation();
    void restoringOver_data();
    void restoringOver();
};

namespace {

constexpr TPhase OnScreen = TPhase::OnScreen;
constexpr TPhase Minimized = TPhase::Minimized;
constexpr TPhase Restoring = TPhase::Restoring;
constexpr TMeaning OnActivate = TMeaning::OnActivate;
constexpr TMeaning Nothing = TMeaning::Nothing;
constexpr TMeaning Ignored = TMeaning::Ignored;
constexpr TMeaning Returned = TMeaning::Returned;
constexpr TMeaning SendBack = TMeaning::SendBack;

} // namespace

void TestRestoreRule::activation_data()
{
    // One row a line, as a table.
    // clang-format off
    QTest::addColumn<TPhase>("phase");
    QTest::addColumn<bool>("hasReturnForm");
    QTest::addColumn<bool>("isReturnForm");
    QTest::addColumn<bool>("isMain");
    QTest::addColumn<bool>("wasLastActive");
    QTest::addColumn<bool>("mainOnScreen");
    QTest::addColumn<TMeaning>("meaning");
    QTest::addColumn<bool>("returnHere");

    //                                                                     phase        return  is it  main   last   main on  meaning     return
    QTest::newRow("start-up: main window first shown")                  << OnScreen  << false << false << true  << false << true  << OnActivate << true;
    QTest::newRow("help shown by the Help button")                      << OnScreen  << false << false << false << false << true  << OnActivate << true;
    QTest::newRow("back from help: click into the main window")         << OnScreen  << false << false << true  << false << true  << OnActivate << true;
    QTest::newRow("back from help: hidden or closed")                   << OnScreen  << false << false << true  << false << true  << OnActivate << true;
    QTest::newRow("help clicked again")                                 << OnScreen  << false << false << false << false << true  << OnActivate << true;
    QTest::newRow("main: back from another program")                    << OnScreen  << false << false << true  << true  << true  << Nothing    << true;
    QTest::newRow("main: failure report closed")                        << OnScreen  << false << false << true  << true  << true  << Nothing    << true;
    QTest::newRow("help: back from another program")                    << OnScreen  << false << false << false << true  << true  << Nothing    << true;
    QTest::newRow("help focused as the main window goes iconic")        << OnScreen  << false << false << false << false << false << OnActivate << false;
    QTest::newRow("minimised: help focused by the window manager")      << Minimized << true  << false << false << false << false << Ignored    << false;
    QTest::newRow("minimised: main focused by the window manager")      << Minimized << true  << true  << true  << true  << false << Ignored    << false;
    QTest::newRow("started minimised: first showing")                   << Minimized << false << false << true  << false << false << OnActivate << true;
    QTest::newRow("restoring: main, the form to return to")             << Restoring << true  << true  << true  << true  << true  << Returned   << false;
    QTest::newRow("restoring: help, the form to return to")             << Restoring << true  << true  << false << true  << true  << Returned   << false;
    QTest::newRow("restoring: help mapped and focused")                 << Restoring << true  << false << false << false << true  << SendBack   << false;
    QTest::newRow("restoring: main focused, help to return to")         << Restoring << true  << false << true  << false << true  << SendBack   << false;
    QTest::newRow("restoring: help's late activation, main seen active") << Restoring << true  << false << false << false << true  << SendBack   << false;
    QTest::newRow("restoring: help minimised alone focused all the same") << Restoring << true  << false << false << false << true  << SendBack   << false;
    QTest::newRow("restored: the user clicks into help")                << OnScreen  << false << false << false << false << true  << OnActivate << true;
    QTest::newRow("restored: the user comes back to main from help")    << OnScreen  << false << false << true  << false << true  << OnActivate << true;
    // clang-format on
}

void TestRestoreRule::activation()
{
    QFETCH(TPhase, phase);
    QFETCH(bool, hasReturnForm);
    QFETCH(bool, isReturnForm);
    QFETCH(bool, isMain);
    QFETCH(bool, wasLastActive);
    QFETCH(bool, mainOnScreen);
    QFETCH(TMeaning, meaning);
    QFETCH(bool, returnHere);

    const TDecision decision = Decide({phase, hasReturnForm, isReturnForm, isMain, wasLastActive, mainOnScreen});
    QCOMPARE(int(decision.Meaning), int(meaning));
    QCOMPARE(decision.ReturnHere, returnHere);
}

// Restoring holds against an activation still on its way: Qt naming the
// form to return to active, with every window exposed, is not enough until
// it has held for the settle time; the user's first key or click ends it at
// once, and the bound whatever the window manager did.
void TestRestoreRule::restoringOver_data()
{
    // One row a line, as a table.
    // clang-format off
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("allBack");
    QTest::addColumn<int>("heldMs");
    QTest::addColumn<int>("elapsedMs");
    QTest::addColumn<bool>("userInput");
    QTest::addColumn<bool>("over");

    constexpr int S = SettleMs;
    constexpr int B = BoundMs;
    //                                                                  active   all back  held    elapsed  input    over
    QTest::newRow("just mapped, nothing active yet")                 << false << false << 0     << 0     << false << false;
    QTest::newRow("late activation: target just seen active")        << true  << true  << 0     << 40    << false << false;
    QTest::newRow("target active, not yet for the settle time")      << true  << true  << S - 1 << S + 60 << false << false;
    QTest::newRow("target active for the settle time")               << true  << true  << S     << S + 60 << false << true;
    QTest::newRow("target active, a window not yet exposed")         << true  << false << 0     << S + 60 << false << false;
    QTest::newRow("another window active")                           << false << true  << 0     << S + 60 << false << false;
    QTest::newRow("the user's first key or click")                   << false << false << 0     << 10    << true  << true;
    QTest::newRow("the user's key, target active")                   << true  << true  << 0     << 10    << true  << true;
    QTest::newRow("bound not reached")                               << false << true  << 0     << B - 1 << false << false;
    QTest::newRow("bound reached, target never active")              << false << true  << 0     << B     << false << true;
    QTest::newRow("bound reached, a window never exposed")           << true  << false << 0     << B     << false << true;
    // clang-format on
}

void TestRestoreRule::restoringOver()
{
    QFETCH(bool, active);
    QFETCH(bool, allBack);
    QFETCH(int, heldMs);
    QFETCH(int, elapsedMs);
    QFETCH(bool, userInput);
    QFETCH(bool, over);
    QCOMPARE(RestoringOver({active, allBack, heldMs, elapsedMs, userInput}), over);
}

QTEST_APPLESS_MAIN(TestRestoreRule)
#include "tst_restore_rule.moc"

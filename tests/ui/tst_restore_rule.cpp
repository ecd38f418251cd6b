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
Q_DECLARE_METATYPE(restore_rule::TReturnHere)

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
constexpr TReturnHere No = TReturnHere::No;
constexpr TReturnHere Yes = TReturnHere::Yes;
constexpr TReturnHere WhenNamed = TReturnHere::WhenNamed;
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
    QTest::addColumn<bool>("wmNames");
    QTest::addColumn<TMeaning>("meaning");
    QTest::addColumn<TReturnHere>("returnHere");

    //                                                                     phase        return  is it  main   last   main on  names  meaning      return
    QTest::newRow("start-up: main window first shown")                  << OnScreen  << false << false << true  << false << true  << false << OnActivate << Yes;
    QTest::newRow("help shown by the Help button")                      << OnScreen  << false << false << false << false << true  << false << OnActivate << Yes;
    QTest::newRow("back from help: click into the main window")         << OnScreen  << false << false << true  << false << true  << false << OnActivate << Yes;
    QTest::newRow("back from help: hidden or closed")                   << OnScreen  << false << false << true  << false << true  << false << OnActivate << Yes;
    QTest::newRow("help clicked again")                                 << OnScreen  << false << false << false << false << true  << false << OnActivate << Yes;
    QTest::newRow("main: back from another program")                    << OnScreen  << false << false << true  << true  << true  << false << Nothing    << Yes;
    QTest::newRow("main: failure report closed")                        << OnScreen  << false << false << true  << true  << true  << false << Nothing    << Yes;
    QTest::newRow("help: back from another program")                    << OnScreen  << false << false << false << true  << true  << false << Nothing    << Yes;
    QTest::newRow("help focused as the main window goes iconic")        << OnScreen  << false << false << false << false << false << false << OnActivate << No;
    // Where the window manager names the active window (X11), a window but
    // the main one becomes the one to return to only once it is named: one
    // focused by the window manager as it minimises the main window looks
    // just like the user's choice until then.
    QTest::newRow("X11: main window activated")                         << OnScreen  << false << false << true  << false << true  << true  << OnActivate << Yes;
    QTest::newRow("X11: help shown by the Help button")                 << OnScreen  << false << false << false << false << true  << true  << OnActivate << WhenNamed;
    QTest::newRow("X11: help focused before main is marked minimised")  << OnScreen  << false << false << false << false << true  << true  << OnActivate << WhenNamed;
    QTest::newRow("X11: help back from another program")                << OnScreen  << false << false << false << true  << true  << true  << Nothing    << WhenNamed;
    QTest::newRow("X11: help focused as main goes iconic")              << OnScreen  << false << false << false << false << false << true  << OnActivate << No;
    QTest::newRow("X11: minimised, help focused")                       << Minimized << true  << false << false << false << false << true  << Ignored    << No;
    QTest::newRow("X11: restoring, help focused")                       << Restoring << true  << false << false << false << true  << true  << SendBack   << No;
    QTest::newRow("minimised: help focused by the window manager")      << Minimized << true  << false << false << false << false << false << Ignored    << No;
    QTest::newRow("minimised: main focused by the window manager")      << Minimized << true  << true  << true  << true  << false << false << Ignored    << No;
    QTest::newRow("started minimised: first showing")                   << Minimized << false << false << true  << false << false << false << OnActivate << Yes;
    QTest::newRow("restoring: main, the form to return to")             << Restoring << true  << true  << true  << true  << true  << false << Returned   << No;
    QTest::newRow("restoring: help, the form to return to")             << Restoring << true  << true  << false << true  << true  << false << Returned   << No;
    QTest::newRow("restoring: help mapped and focused")                 << Restoring << true  << false << false << false << true  << false << SendBack   << No;
    QTest::newRow("restoring: main focused, help to return to")         << Restoring << true  << false << true  << false << true  << false << SendBack   << No;
    QTest::newRow("restoring: help's late activation, main seen active") << Restoring << true  << false << false << false << true  << false << SendBack   << No;
    QTest::newRow("restoring: help minimised alone focused all the same") << Restoring << true  << false << false << false << true  << false << SendBack   << No;
    QTest::newRow("restored: the user clicks into help")                << OnScreen  << false << false << false << false << true  << false << OnActivate << Yes;
    QTest::newRow("restored: the user comes back to main from help")    << OnScreen  << false << false << true  << false << true  << false << OnActivate << Yes;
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
    QFETCH(bool, wmNames);
    QFETCH(TMeaning, meaning);
    QFETCH(TReturnHere, returnHere);

    const TDecision decision =
        Decide({phase, hasReturnForm, isReturnForm, isMain, wasLastActive, mainOnScreen, wmNames});
    QCOMPARE(int(decision.Meaning), int(meaning));
    QCOMPARE(int(decision.ReturnHere), int(returnHere));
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

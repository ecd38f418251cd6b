// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program minimised and restored with its windows as the user left
// them: the one that was active active again, the focus where it was, no
// amount reset, a window the user had minimised alone still minimised.
// Offscreen the platform activates every window it maps, as some window
// managers do; on X the window manager minimises and restores the program
// at a task bar's request.
#include <QTest>
#include <QThread>

#include "key_script.h"
#include "restore_rule.h"
#include "window_fixture.h"
#include "x_desktop.h"

namespace {

XWindow Id(QWidget& window)
{
    return XWindow(window.winId());
}

// A user's click into a window, or a task bar's request to activate (and
// restore) it.
void Activate(QWidget& window)
{
    if (OnX())
        xdesktop::Activate(Id(window));
    else
        window.activateWindow();
}

void Minimize(QWidget& window)
{
    if (OnX())
        xdesktop::Minimize(Id(window));
    else
        window.setWindowState(window.windowState() | Qt::WindowMinimized);
}

void Restore(QWidget& main)
{
    if (OnX())
        xdesktop::Activate(Id(main));
    else
        main.setWindowState(main.windowState() & ~Qt::WindowMinimized);
}

// Active for the program and, on X, for the window manager.
bool ActiveNow(QWidget& window)
{
    return QApplication::activeWindow() == &window && (!OnX() || xdesktop::ActiveWindow() == Id(window));
}

void TypeKey(const char* key)
{
    if (OnX())
        xdesktop::TypeXKeys({key});
    else
        TypeQtKeys(key);
}

// The help window's activation, handed out as it was mapped, comes after
// Qt has named the main window active: at once, or while the program is
// kept waiting past the settle time, as on a busy machine.
enum class TLate { No, Yes, WhileWaiting };

} // namespace

Q_DECLARE_METATYPE(TLate)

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
    TCalckey& main = zelvar.Main();
    TAid& help = zelvar.Help();
    ActivationCount activations(main);
    // As mutter 48 does now and then: the main window reported minimised as
    // it is first mapped, before it was ever active, and not restored before
    // the user minimises it.
    if (minimisedAtFirstMap)
        Application->MainFormMinimized();
    zelvar.Start();
    QTRY_VERIFY(ActiveNow(main));
    if (helpOpen) {
        main.BitBtn2->click();
        QVERIFY(WaitActive(help));
        QTRY_VERIFY(ActiveNow(help));
        Activate(main);
        QTRY_VERIFY(ActiveNow(main));
        QVERIFY(WaitActive(main));
    }
    main.Franc->setFocus();
    main.Franc->SetText("");
    TypeQtKeys("1 0 0 Right");
    QCOMPARE(main.Euro->Text(), "15.24");
    if (helpActive) {
        Activate(help);
        QTRY_VERIFY(ActiveNow(help));
        QVERIFY(WaitActive(help));
    }
    if (helpMinimizedAlone) {
        // Some window managers minimise no window left out of the task bar
        // (mutter), which would have no way back from there.
        Minimize(help);
        if (OnX() && !QTest::qWaitFor([&] { return xdesktop::Iconic(Id(help)); }, 3000))
            QSKIP("the window manager does not minimise a window out of the task bar");
        QTRY_VERIFY(help.isMinimized());
        QTRY_VERIFY(ActiveNow(main));
    }
    QWidget& active = helpActive ? static_cast<QWidget&>(help) : main;
    QWidget* const focused = QApplication::focusWidget();
    QVERIFY(focused);
    const int activated = activations.Count;

    Minimize(main);
    QTRY_VERIFY(main.isMinimized());
    QTRY_VERIFY(!help.isVisible());
    if (OnX())
        QTRY_VERIFY(xdesktop::Iconic(Id(main)));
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

    if (lateActivation != TLate::No) {
        // Qt names the main window active and every window is exposed;
        // the help window's activation, handed out as it was mapped, comes
        // only now.
        QTRY_COMPARE(QApplication::activeWindow(), &main);
        QTRY_VERIFY(help.windowHandle() && help.windowHandle()->isExposed());
        if (lateActivation == TLate::WhileWaiting) {
            // The restore watch has seen the main window active; then the
            // program waits, the activation queued, past the settle time.
            QTest::qWait(100);
            help.activateWindow();
            QThread::msleep(restore_rule::SettleMs + 100);
        } else {
            help.activateWindow();
        }
        QApplication::processEvents();
    }
    QTRY_VERIFY(ActiveNow(active));
    QVERIFY(WaitActive(active));
    // Still so once any activation on its way has come.
    QTest::qWait(restore_rule::SettleMs + 100);
    QVERIFY(ActiveNow(active));
    QCOMPARE(QApplication::focusWidget(), focused);
    QCOMPARE(activations.Count, activated);
    QCOMPARE(main.Franc->Text(), "100");
    QCOMPARE(main.Euro->Text(), "15.24");
    QCOMPARE(help.isVisible(), helpOpen);
    QCOMPARE(help.isMinimized(), helpMinimizedAlone);
    if (OnX() && helpMinimizedAlone)
        QVERIFY(xdesktop::Iconic(Id(help)));
    // Asked for, the mapping is the window manager's to do, in its own
    // time on a busy machine.
    if (OnX() && helpOpen && !helpMinimizedAlone)
        QTRY_VERIFY(xdesktop::Viewable(Id(help)));

    // The keys go where they went.
    if (focused == main.Franc) {
        TypeKey("3");
        QTRY_COMPARE(main.Franc->Text(), "1003");
    } else {
        QCOMPARE(focused, help.Memo1);
        const qsizetype length = help.Memo1->toPlainText().size();
        TypeKey("3");
        QTRY_COMPARE(help.Memo1->toPlainText().size(), length + 1);
    }
    QCOMPARE(activations.Count, activated);
}

ZELVAR_TEST_MAIN(TestRestoring)
#include "tst_restoring.moc"

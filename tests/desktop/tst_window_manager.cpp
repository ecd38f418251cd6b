// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The windows in the window manager's hands: activated, minimised, restored
// and closed by requests a task bar or a pager sends, never by the
// program's own methods; what the manager then holds is read back from the
// X server.
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QtMath>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "key_script.h"
#include "restore_story.h"
#include "window_fixture.h"
#include "x_desktop.h"

using namespace xdesktop;

namespace {

// The program as at start-up, its message loop running; the test body runs
// inside the loop.
class Desktop : public WindowFixture {
public:
    Desktop() : WindowFixture(false), Activations(Main()) {}

    // Runs body inside the program's message loop, then ends the program.
    void Run(const std::function<void()>& body)
    {
        QTimer::singleShot(0, [&] {
            if (WaitActive(Main()) && QTest::qWaitFor([&] { return ActiveWindow() == Id(Main()); }))
                body();
            else
                QTest::qFail("the main window did not become active", __FILE__, __LINE__);
            Application().Terminate();
        });
        Application().Run();
    }

    ActivationCount Activations;
};

// Whether the window manager offers to minimise the window. Some offer it
// to no window left out of the task bar (mutter), which would have no way
// back from there.
bool Minimizable(XWindow window)
{
    return AtomsProperty(window, "_NET_WM_ALLOWED_ACTIONS").empty()
        || HasAtom(window, "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_ACTION_MINIMIZE");
}

} // namespace

class TestWindowManager : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void activationByWindowManager();
    void helpBehindMainAndMinimisedAlone();
    void minimisingTheProgram_data();
    void minimisingTheProgram();
    void closedByWindowManager_data();
    void closedByWindowManager();
    void failureReport_data();
    void failureReport();
    void designedPlaces();
    void wholeOnScreen_data();
    void wholeOnScreen();
    void placesKept_data();
    void placesKept();
};

void TestWindowManager::initTestCase()
{
    if (!Available())
        QSKIP("needs an X server");
    QVERIFY2(!WindowsProperty(Root(), "_NET_SUPPORTING_WM_CHECK").empty(), "needs a window manager");
}

// A click into a window, as the window manager hands it the focus: back in
// the main window from the help window, the amounts are reset.
void TestWindowManager::activationByWindowManager()
{
    Desktop zelvar;
    zelvar.Run([&] {
        TCalckey& main = zelvar.Main();
        QCOMPARE(zelvar.Activations.Count, 1);
        QVERIFY(zelvar.ShowHelp());
        main.Edit->SetText("5");
        Activate(Id(main));
        QTRY_VERIFY(WaitActive(main));
        QCOMPARE(zelvar.Activations.Count, 2);
        QCOMPARE(main.Edit->Text(), "0");
        QCOMPARE(QApplication::focusWidget(), main.Edit);
        QTRY_COMPARE(ActiveWindow(), Id(main));

        Activate(Id(zelvar.Help()));
        QTRY_COMPARE(ActiveWindow(), Id(zelvar.Help()));
        QTRY_COMPARE(QApplication::activeWindow(), &zelvar.Help());
        QCOMPARE(QApplication::focusWidget(), zelvar.Help().Memo1);
        Activate(Id(main));
        QTRY_COMPARE(QApplication::activeWindow(), &main);
        QCOMPARE(zelvar.Activations.Count, 3);
    });
}

// The help window can go behind the main window; minimised on its own,
// where the window manager offers that, it has no task-bar entry, so the
// Help button brings it back, raised and active.
void TestWindowManager::helpBehindMainAndMinimisedAlone()
{
    Desktop zelvar;
    zelvar.Run([&] {
        TCalckey& main = zelvar.Main();
        TAid& help = zelvar.Help();
        QVERIFY(zelvar.ShowHelp());
        QTRY_VERIFY(StackPlace(Id(help)) > StackPlace(Id(main)));
        Activate(Id(main));
        QTRY_COMPARE(QApplication::activeWindow(), &main);
        QTRY_VERIFY(StackPlace(Id(main)) > StackPlace(Id(help)));

        Activate(Id(help));
        QTRY_COMPARE(QApplication::activeWindow(), &help);
        if (!Minimizable(Id(help)))
            QSKIP("the window manager offers no minimising of a window out of the task bar");
        Minimize(Id(help));
        QTRY_VERIFY(Iconic(Id(help)));
        QTRY_VERIFY(help.isMinimized());
        QTRY_COMPARE(QApplication::activeWindow(), &main);

        main.BitBtn2->setFocus();
        TypeQtKeys("Enter");
        QTRY_VERIFY(Viewable(Id(help)));
        QTRY_VERIFY(!Iconic(Id(help)));
        QTRY_VERIFY(!help.isMinimized());
        QTRY_COMPARE(ActiveWindow(), Id(help));
        QTRY_COMPARE(QApplication::activeWindow(), &help);
        QTRY_VERIFY(StackPlace(Id(help)) > StackPlace(Id(main)));
    });
}

// Minimising the main window hides the whole program; restoring it from the
// task bar brings back the windows that were visible, the one that was
// active active again with the focus where it was. It is no return from the
// help window, whatever the window manager focuses while the windows are
// mapped again: nothing is reset. The story is tst_restoring's
// (restore_story.h), played here inside the program's own message loop.
void TestWindowManager::minimisingTheProgram_data()
{
    QTest::addColumn<bool>("helpOpen");
    QTest::addColumn<bool>("helpActive");

    QTest::newRow("main window alone") << false << false;
    QTest::newRow("help open, main active") << true << false;
    QTest::newRow("help open and active") << true << true;
}

void TestWindowManager::minimisingTheProgram()
{
    QFETCH(bool, helpOpen);
    QFETCH(bool, helpActive);
    Desktop zelvar;
    zelvar.Run(
        [&] { MinimiseAndRestore(zelvar, zelvar.Activations, {.HelpOpen = helpOpen, .HelpActive = helpActive}); });
}

// A window closed by the window manager, by its close box (the request a
// task bar sends too) or by Alt+F4, which the window manager takes: the
// main window ends the program; the help window, whether or not the window
// manager activates it first, is only hidden, and the main window is
// active again, its amounts reset.
void TestWindowManager::closedByWindowManager_data()
{
    QTest::addColumn<bool>("onHelp");
    QTest::addColumn<bool>("helpActive");
    QTest::addColumn<QString>("way");

    // clang-format off
    QTest::newRow("help, close box, help active") << true  << true  << "close box";
    QTest::newRow("help, close box, main active") << true  << false << "close box";
    QTest::newRow("help, Alt+F4")                 << true  << true  << "Alt+F4";
    QTest::newRow("main, close box")              << false << false << "close box";
    QTest::newRow("main, Alt+F4")                 << false << false << "Alt+F4";
    // clang-format on
}

void TestWindowManager::closedByWindowManager()
{
    QFETCH(bool, onHelp);
    QFETCH(bool, helpActive);
    QFETCH(QString, way);
    Desktop zelvar;
    zelvar.Run([&] {
        TCalckey& main = zelvar.Main();
        TAid& help = zelvar.Help();
        if (helpActive)
            QVERIFY(zelvar.ShowHelp());
        else
            QVERIFY(zelvar.ShowHelpBehindMain());
        QTRY_COMPARE(ActiveWindow(), Id(helpActive ? static_cast<QWidget&>(help) : main));
        const XWindow closed = Id(onHelp ? static_cast<QWidget&>(help) : main);
        const int activations = zelvar.Activations.Count;
        main.Edit->SetText("5");
        if (way == "close box") {
            Close(closed);
        } else if (!InWaylandSession()) {
            xdesktop::TypeXKeys({"alt+F4"});
        } else {
            qInfo(
                "A Wayland session: keys typed through Xwayland never reach the compositor's Alt+F4; "
                "closed by _NET_CLOSE_WINDOW, which the compositor takes as it takes Alt+F4");
            Close(closed);
        }
        if (!onHelp) {
            QTRY_VERIFY(zelvar.Application().Terminated);
            return;
        }
        QTRY_VERIFY(!help.isVisible());
        QTRY_VERIFY(!Viewable(Id(help)));
        QTRY_COMPARE(QApplication::activeWindow(), &main);
        QVERIFY(WaitActive(main));
        QTRY_COMPARE(ActiveWindow(), Id(main));
        QTRY_COMPARE(zelvar.Activations.Count, activations + 1);
        QCOMPARE(main.Edit->Text(), "0");
        QVERIFY(!zelvar.Application().Terminated);
    });
}

// A failure in the main window, the help window open or not: the report's
// box takes the focus, and when it is closed the main window is active
// again with the control that had the focus, nothing reset, whatever
// window the window manager would have picked.
void TestWindowManager::failureReport_data()
{
    QTest::addColumn<bool>("helpOpen");

    QTest::newRow("main window alone") << false;
    QTest::newRow("help window open") << true;
}

void TestWindowManager::failureReport()
{
    QFETCH(bool, helpOpen);
    Desktop zelvar;
    zelvar.Run([&] {
        TCalckey& main = zelvar.Main();
        TAid& help = zelvar.Help();
        if (helpOpen)
            QVERIFY(zelvar.ShowHelpBehindMain());
        const int activations = zelvar.Activations.Count;
        zelvar.Application().OnException = nullptr;
        QStringList shown;
        QPointer<QMessageBox> closed;
        BoxWatcher closer(
            [&](QMessageBox& box) {
                if (&box == closed || ActiveWindow() != Id(box))
                    return;
                closed = &box;
                shown << box.text();
                xdesktop::TypeXKeys({"Return"});
            },
            true);

        main.Edit->setFocus();
        main.Franc->SetText("12a");
        xdesktop::TypeXKeys({"1"});
        QTRY_COMPARE(shown, QStringList{"'12a' is not a valid floating point value."});
        QTRY_VERIFY(!QApplication::activeModalWidget());
        closer.Stop();
        QTRY_COMPARE(ActiveWindow(), Id(main));
        QVERIFY(WaitActive(main));
        QCOMPARE(ActiveWindow(), Id(main));
        QCOMPARE(QApplication::focusWidget(), main.Edit);
        QCOMPARE(zelvar.Activations.Count, activations);
        QCOMPARE(main.Edit->Text(), "1");
        QCOMPARE(help.isVisible(), helpOpen);
        QCOMPARE(Viewable(Id(help)), helpOpen);
    });
}

// At start the main window's outer corner, frame included, is at its
// designed place whatever frame the window manager draws, its client area
// at its designed size; the help window's frame is centred in the screen's
// work area at its first showing.
void TestWindowManager::designedPlaces()
{
    Desktop zelvar;
    zelvar.Run([&] {
        const XWindow main = Id(zelvar.Main());
        QTRY_COMPARE(FrameGeometry(main).topLeft(), QPoint(480, 186));
        QCOMPARE(ClientSize(main), QSize(589, 121));

        QVERIFY(zelvar.ShowHelp());
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        const XWindow help = Id(zelvar.Help());
        QTRY_COMPARE(FrameGeometry(help).topLeft(),
                     area.topLeft() + QPoint((area.width() - 401) / 2, (area.height() - 316) / 2));
        QCOMPARE(ClientSize(help), QSize(393, 289));
        QCOMPARE(FrameGeometry(main).topLeft(), QPoint(480, 186));
    });
}

// At its first showing each window lies whole in the screen's work area
// (the screen less its panels), whatever the screen's size and scale:
// tests/desktop/screen_sizes.sh runs this on screens too small for the
// designed place, at twice the density, and on a large one. The main
// window's frame is at its designed place where it fits there, else moved
// the least that brings it inside, flush with the edge it ran past (at the
// area's corner on an axis where it is the larger); the help window is
// centred in the area. A panel takes a strip off the area: over the
// designed place's top, or a third of the screen on the right, past its
// right edge.
void TestWindowManager::wholeOnScreen_data()
{
    QTest::addColumn<int>("edge");
    QTest::addColumn<int>("thickness");

    QTest::newRow("no panel") << -1 << 0;
    QTest::newRow("panel at the top") << int(Panel::Top) << 200;
    QTest::newRow("panel on the right") << int(Panel::Right) << ScreenSize().width() / 3;
}

namespace {

// One axis of the least move: the start nearest to `start` that keeps the
// length within the room, or the room's start when it does not fit.
int NearestStart(int start, int length, int from, int room)
{
    if (start + length > from + room)
        start = from + room - length;
    return std::max(start, from);
}

// The frame is where it is expected, give or take the device pixel a
// logical one spans beyond the first at a scale above 1, and lies in the
// area, unless it is larger.
bool PlacedAt(const QRect& frame, const QRect& expected, const QRect& area, qreal scale)
{
    const int slack = qCeil(scale) - 1;
    const bool inside = area.contains(frame) || frame.width() > area.width() || frame.height() > area.height();
    return frame.size() == expected.size() && std::abs(frame.x() - expected.x()) <= slack
        && std::abs(frame.y() - expected.y()) <= slack && inside;
}

QByteArray Said(const QRect& frame, const QRect& expected, const QRect& area)
{
    QString said;
    QDebug(&said) << "frame" << frame << "expected" << expected << "in the work area" << area;
    return said.toUtf8();
}

QRect Device(const QRect& logical, qreal scale)
{
    return QRect(qRound(logical.x() * scale), qRound(logical.y() * scale), qRound(logical.width() * scale),
                 qRound(logical.height() * scale));
}

} // namespace

void TestWindowManager::wholeOnScreen()
{
    QFETCH(int, edge);
    QFETCH(int, thickness);
    const QRect screen(QPoint(), ScreenSize());
    std::optional<Panel> panel;
    QRect area = screen;
    if (edge >= 0)
        panel.emplace(Panel::Edge(edge), thickness);
    if (edge == Panel::Top)
        area.setTop(thickness);
    else if (edge == Panel::Right)
        area.setRight(screen.right() - thickness);
    // The work area as the window manager states it, the whole screen
    // where it states none (KWin, before a panel comes), as Qt takes it;
    // the last row's panel may still be in it for a moment.
    const auto workArea = [&] { return WorkArea().isValid() ? WorkArea() : screen; };
    QTRY_COMPARE_WITH_TIMEOUT(workArea(), area, 20000);
    // The program places its windows by the area Qt has heard of.
    const QScreen* qtScreen = QGuiApplication::primaryScreen();
    const qreal scale = qtScreen->devicePixelRatio();
    QTRY_COMPARE(Device(qtScreen->availableGeometry(), scale), area);

    Desktop zelvar;
    zelvar.Run([&] {
        const XWindow main = Id(zelvar.Main());
        QTRY_VERIFY(FrameGeometry(main).isValid());
        const QSize mainFrame = FrameGeometry(main).size();
        const QPoint designed = QPoint(480, 186) * scale;
        const QRect mainAt(QPoint(NearestStart(designed.x(), mainFrame.width(), area.x(), area.width()),
                                  NearestStart(designed.y(), mainFrame.height(), area.y(), area.height())),
                           mainFrame);
        QTRY_VERIFY2(PlacedAt(FrameGeometry(main), mainAt, area, scale), Said(FrameGeometry(main), mainAt, area));

        QVERIFY(zelvar.ShowHelp());
        const XWindow help = Id(zelvar.Help());
        const QRect logicalArea = qtScreen->availableGeometry();
        const QPoint centred = logicalArea.topLeft()
            + QPoint((logicalArea.width() - 401) / 2, (logicalArea.height() - 316) / 2);
        const QRect helpAt(centred * scale, FrameGeometry(help).size());
        QTRY_VERIFY2(PlacedAt(FrameGeometry(help), helpAt, area, scale), Said(FrameGeometry(help), helpAt, area));
        QVERIFY2(PlacedAt(FrameGeometry(main), mainAt, area, scale), Said(FrameGeometry(main), mainAt, area));
    });
}

// Windows come back exactly where the user left them, frame and client
// area, however they went: the help window hidden by its button or its
// close box and shown again by the Help button, the whole program
// minimised and restored.
void TestWindowManager::placesKept_data()
{
    QTest::addColumn<QString>("way");

    QTest::newRow("help hidden by its button") << "button";
    QTest::newRow("help closed by its close box") << "close box";
    QTest::newRow("program minimised and restored") << "minimise";
}

void TestWindowManager::placesKept()
{
    QFETCH(QString, way);
    Desktop zelvar;
    zelvar.Run([&] {
        TCalckey& main = zelvar.Main();
        TAid& help = zelvar.Help();
        QVERIFY(zelvar.ShowHelp());
        Move(Id(help), QPoint(10, 20));
        Move(Id(main), QPoint(300, 500));
        QTRY_COMPARE(FrameGeometry(Id(help)).topLeft(), QPoint(10, 20));
        QTRY_COMPARE(FrameGeometry(Id(main)).topLeft(), QPoint(300, 500));
        // The user's next click comes after the program has heard of the
        // moves.
        QTRY_COMPARE(help.geometry(), ClientGeometry(Id(help)));
        QTRY_COMPARE(main.geometry(), ClientGeometry(Id(main)));
        const QRect helpFrame = FrameGeometry(Id(help));
        const QRect helpClient = ClientGeometry(Id(help));
        const QRect mainFrame = FrameGeometry(Id(main));
        const QRect mainClient = ClientGeometry(Id(main));

        if (way == "button") {
            help.BitBtn1->Click();
        } else if (way == "close box") {
            Close(Id(help));
        } else {
            Minimize(Id(main));
            QTRY_VERIFY(Iconic(Id(main)));
        }
        QTRY_VERIFY(!Viewable(Id(help)));
        if (way == "minimise")
            Activate(Id(main));
        else
            QTRY_COMPARE(QApplication::activeWindow(), &main);
        if (way != "minimise")
            main.BitBtn2->Click();
        QTRY_VERIFY(Viewable(Id(help)));
        QTRY_VERIFY(Viewable(Id(main)));
        QTRY_COMPARE(FrameGeometry(Id(help)), helpFrame);
        QTRY_COMPARE(FrameGeometry(Id(main)), mainFrame);
        // Settled there, not on its way elsewhere.
        QVERIFY(WaitActive(help));
        QCOMPARE(FrameGeometry(Id(help)), helpFrame);
        QCOMPARE(ClientGeometry(Id(help)), helpClient);
        QCOMPARE(FrameGeometry(Id(main)), mainFrame);
        QCOMPARE(ClientGeometry(Id(main)), mainClient);
    });
}

ZELVAR_TEST_MAIN(TestWindowManager)
#include "tst_window_manager.moc"

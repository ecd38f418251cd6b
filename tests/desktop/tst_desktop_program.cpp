// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program started as a user starts it, seen from the desktop: its
// windows' titles, what a task bar lists, the command line it is given, the
// session it is started in, the failure report answered from the keyboard,
// how a task bar matches it to its menu entry, and a start that fails. Keys
// go through the X server to the focused window.
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcessEnvironment>
#include <QTemporaryFile>
#include <QTest>

#include "started_program.h"
#include "window_fixture.h"
#include "x_desktop.h"

using namespace xdesktop;

namespace {

// Where keys would go now, for a failure's message: the main window or the
// other one the test knows (the help window, a failure report).
QString Whereabouts(XWindow main, XWindow other)
{
    const XWindow active = ActiveWindow();
    const std::vector<XWindow> managed = ClientList();
    const bool mainManaged = std::find(managed.begin(), managed.end(), main) != managed.end();
    return QStringLiteral(
               "active: %1, keys to the main window: %2, to the other: %3, "
               "main window managed: %4")
        .arg(active == main        ? "main"
                 : active == other ? "other"
                                   : QString::number(active, 16))
        .arg(HasInputFocus(main) ? "yes" : "no", HasInputFocus(other) ? "yes" : "no", mainManaged ? "yes" : "no");
}

// The program's windows when it has started: the main window, active.
bool WaitForMainWindow(const Program& zelvar, XWindow& main)
{
    if (!zelvar.Started)
        return false;
    const bool ok = WaitTakesKeys([&] {
        main = zelvar.Titled(QStringLiteral("Zelvar"));
        return main;
    });
    if (!ok) {
        const bool attention = main && HasAtom(main, "_NET_WM_STATE", "_NET_WM_STATE_DEMANDS_ATTENTION");
        qWarning(
            "main window 0x%x: active window 0x%x, input focus in it: %d, viewable: %d, "
            "demands attention: %d",
            main, ActiveWindow(), main && HasInputFocus(main), main && Viewable(main), attention);
    }
    return ok;
}

// The program started, its help window shown from the keyboard (from the
// display, where the focus is at start, Tab to the Help button, then Enter):
// the main window and the help window.
bool ShowHelp(const Program& zelvar, XWindow& main, XWindow& help)
{
    const QStringList toHelp = TabsBetween("Edit", "BitBtn2");
    if (toHelp.isEmpty() || !WaitForMainWindow(zelvar, main) || !TypeXKeys(toHelp + QStringList{"Return"}))
        return false;
    const bool shown = WaitTakesKeys([&] {
        help = 0;
        for (XWindow window : WindowsOf(zelvar.Pid()))
            if (window != main)
                help = window;
        return help;
    });
    if (!shown)
        qWarning("help window 0x%x, viewable: %d; %s", help, help && Viewable(help),
                 qPrintable(Whereabouts(main, help)));
    return shown;
}

// Escape, typed in the main window, ends the program with status 0.
bool QuitsOnEscape(Program& zelvar, XWindow main, XWindow other = 0)
{
    if (!TypeXKeys({"Escape"}))
        return false;
    if (!zelvar.Process.waitForFinished(5000)) {
        qWarning("still running after Escape; %s", qPrintable(Whereabouts(main, other)));
        return false;
    }
    if (!zelvar.EndedWell())
        qWarning("ended with status %d%s: %s", zelvar.Process.exitCode(),
                 zelvar.Process.exitStatus() == QProcess::CrashExit ? " (crashed)" : "", qPrintable(zelvar.Errors()));
    return zelvar.EndedWell();
}

// The value of a key in the menu entry's [Desktop Entry] group, or none.
QString EntryKey(const QString& key)
{
    QFile entry(QStringLiteral(ZELVAR_DESKTOP_ENTRY));
    if (!entry.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    const QString prefix = key + u'=';
    for (const QString& line : QString::fromUtf8(entry.readAll()).split(u'\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    return {};
}

// The image of the given size in a _NET_WM_ICON: width, height, then the
// pixels as ARGB, for each size the window offers.
QImage IconOfSize(const std::vector<std::uint32_t>& icon, QSize size)
{
    for (std::size_t at = 0; at + 2 <= icon.size();) {
        const int width = int(icon[at]), height = int(icon[at + 1]);
        const std::size_t pixels = std::size_t(width) * std::size_t(height);
        if (at + 2 + pixels > icon.size())
            break;
        if (QSize(width, height) == size) {
            QImage image(width, height, QImage::Format_ARGB32);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    image.setPixel(x, y, icon[at + 2 + std::size_t(y) * std::size_t(width) + std::size_t(x)]);
            return image;
        }
        at += 2 + pixels;
    }
    return {};
}

// A style sheet that Qt would apply to every window, were its -stylesheet
// option taken: the file lives as long as the test.
QString StyleSheetFile()
{
    static QTemporaryFile file;
    if (!file.isOpen() && file.open()) {
        file.write("* { background: #00ff00; color: #ff00ff; }\n");
        file.flush();
    }
    return file.fileName();
}

// Where two pictures of the main window differ, for a failure's message.
QString Difference(const QImage& shown, const QImage& expected)
{
    if (shown.size() != expected.size())
        return QStringLiteral("sizes differ");
    QRect differing;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixel(x, y) != expected.pixel(x, y))
                differing |= QRect(x, y, 1, 1);
    return QStringLiteral("the window differs within (%1, %2) to (%3, %4)")
        .arg(differing.left())
        .arg(differing.top())
        .arg(differing.right())
        .arg(differing.bottom());
}

} // namespace

class TestDesktopProgram : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void titles();
    void oneTaskBarEntry();
    void commandLineIgnored_data();
    void commandLineIgnored();
    void waylandSession_data();
    void waylandSession();
    void failureReportAnsweredWithEnter();
    void taskBarKnowsTheProgram();
    void startFailure();

private:
    // The main window as the start-up sequence builds it, in this test's
    // process, whose Qt is given no option: as designed.
    QImage Designed;
};

void TestDesktopProgram::initTestCase()
{
    for (const QString& program : {BuiltProgram(), QStringLiteral(ZELVAR_DAMAGED_PROGRAM)})
        QVERIFY2(QFileInfo(program).isExecutable(),
                 qPrintable(QStringLiteral("no program to start at %1").arg(program)));
    if (!Available())
        QSKIP("needs an X server");
    QVERIFY2(!WindowsProperty(Root(), "_NET_SUPPORTING_WM_CHECK").empty(), "needs a window manager");
}

// Each window titled by its own caption alone.
void TestDesktopProgram::titles()
{
    Program zelvar;
    XWindow main = 0, help = 0;
    QVERIFY(ShowHelp(zelvar, main, help));
    QCOMPARE(Utf8Property(main, "_NET_WM_NAME"), "Zelvar");
    QCOMPARE(Utf8Property(help, "_NET_WM_NAME"), "Aide");
    // Escape does nothing in the help window; in the main window it quits.
    QVERIFY(TypeXKeys({"Escape"}));
    QVERIFY(!zelvar.Process.waitForFinished(300));
    Activate(main);
    QTRY_VERIFY2(TakesKeys(main), qPrintable(Whereabouts(main, help)));
    QVERIFY(QuitsOnEscape(zelvar, main, help));
}

// One task-bar entry, the main window, whether the help window is shown or
// not; the help window, a normal window out of the task bar and the pager,
// can go behind the main window.
void TestDesktopProgram::oneTaskBarEntry()
{
    Program zelvar;
    XWindow main = 0;
    QVERIFY(WaitForMainWindow(zelvar, main));
    QCOMPARE(TaskBarEntries(zelvar.Pid()), std::vector<XWindow>{main});
    XWindow help = 0;
    QVERIFY(ShowHelp(zelvar, main, help));
    QCOMPARE(TaskBarEntries(zelvar.Pid()), std::vector<XWindow>{main});
    QVERIFY(HasAtom(help, "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR"));
    QVERIFY(HasAtom(help, "_NET_WM_STATE", "_NET_WM_STATE_SKIP_PAGER"));
    QVERIFY(!HasAtom(main, "_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR"));
    QVERIFY(!HasAtom(main, "_NET_WM_STATE", "_NET_WM_STATE_SKIP_PAGER"));
    QVERIFY(HasAtom(help, "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL"));
    QVERIFY(WindowsProperty(help, "WM_TRANSIENT_FOR").empty());

    Activate(main);
    QTRY_VERIFY2(TakesKeys(main), qPrintable(Whereabouts(main, help)));
    QTRY_VERIFY(StackingOrder().back() == main);
    QVERIFY(QuitsOnEscape(zelvar, main, help));
}

// Qt's own options are not the program's: it takes no command line. The
// main window shows, to the pixel, what the windows built by the start-up
// sequence show: its controls at their places, left to right, in its own
// look.
void TestDesktopProgram::commandLineIgnored_data()
{
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("window title") << QStringList{"-qwindowtitle", "Faux"};
    QTest::newRow("window geometry") << QStringList{"-qwindowgeometry", "120x40+0+0"};
    QTest::newRow("platform") << QStringList{"-platform", "offscreen"};
    QTest::newRow("style sheet") << QStringList{"-stylesheet", "/nonexistent.qss", "-reverse"};
    QTest::newRow("plain words") << QStringList{"a", "--help", "-v"};
    QTest::newRow("right to left") << QStringList{"-reverse"};
    QTest::newRow("style") << QStringList{"-style", "windows"};
    QTest::newRow("style sheet read") << QStringList{"-stylesheet", StyleSheetFile()};
}

void TestDesktopProgram::commandLineIgnored()
{
    QFETCH(QStringList, arguments);
    if (Designed.isNull()) {
        WindowFixture built;
        Designed = ClientImage(Id(built.Main()));
        QVERIFY(!Designed.isNull());
    }
    Program zelvar(arguments);
    XWindow main = 0;
    QVERIFY(WaitForMainWindow(zelvar, main));
    QCOMPARE(Utf8Property(main, "_NET_WM_NAME"), "Zelvar");
    // The designed client area: 597 by 148 outside, less the frame.
    QCOMPARE(ClientSize(main), QSize(589, 121));
    // The display's caret blinks: the two pictures agree once it is in the
    // same phase in both.
    QImage shown;
    const bool same = QTest::qWaitFor([&] { return (shown = ClientImage(main)) == Designed; }, 3000);
    QVERIFY2(same, qPrintable(Difference(shown, Designed)));
    QVERIFY(QuitsOnEscape(zelvar, main));
}

// A Wayland session with Xwayland: the program runs on X, where it can
// place its windows, unless the user chose a platform. In a real one (GNOME
// and KDE Plasma on Wayland) with its own compositor; elsewhere in the
// environment of one whose compositor does not answer.
void TestDesktopProgram::waylandSession_data()
{
    QTest::addColumn<QString>("platform");
    QTest::addColumn<bool>("onX");

    QTest::newRow("platform unset") << QString() << true;
    QTest::newRow("xcb chosen") << "xcb" << true;
    QTest::newRow("wayland chosen") << "wayland" << false;
}

void TestDesktopProgram::waylandSession()
{
    QFETCH(QString, platform);
    QFETCH(bool, onX);

    QProcessEnvironment environment = SessionEnvironment();
    const bool realSession = environment.contains("WAYLAND_DISPLAY");
    if (!realSession) {
        environment.insert("WAYLAND_DISPLAY", "zelvar-test-no-compositor");
        environment.insert("XDG_SESSION_TYPE", "wayland");
        environment.insert("XDG_CURRENT_DESKTOP", "KDE");
    }
    if (!platform.isEmpty())
        environment.insert("QT_QPA_PLATFORM", platform);
    Program zelvar({}, environment);
    if (!onX) {
        // Wayland was asked for: no window on X. Without a compositor, or
        // without Qt's Wayland plug-in, the program cannot start.
        if (zelvar.Process.waitForFinished(realSession ? 5000 : 10000))
            QVERIFY(!zelvar.EndedWell());
        else
            QVERIFY(realSession && WindowsOf(zelvar.Pid()).empty());
        return;
    }
    XWindow main = 0;
    QVERIFY(WaitForMainWindow(zelvar, main));
    QVERIFY(QuitsOnEscape(zelvar, main));
    // Not tried first and given up: Wayland was never asked for.
    QVERIFY2(!zelvar.Errors().contains("wayland", Qt::CaseInsensitive), qPrintable(zelvar.Errors()));
}

// The real failure report: a box captioned "Zelvar" above the main window,
// answered with Enter, after which the main window has the focus back.
void TestDesktopProgram::failureReportAnsweredWithEnter()
{
    Program zelvar;
    XWindow main = 0;
    QVERIFY(WaitForMainWindow(zelvar, main));
    // Into Franc, "a" over its selected "0", then the conversion.
    const QStringList toFranc = TabsBetween("Edit", "Franc");
    QVERIFY(!toFranc.isEmpty());
    QVERIFY(TypeXKeys(toFranc + QStringList{"a", "Right"}));
    XWindow box = 0;
    QVERIFY(WaitTakesKeys([&] {
        const XWindow active = ActiveWindow();
        return box = active != main ? active : 0;
    }));
    QCOMPARE(Utf8Property(box, "_NET_WM_NAME"), "Zelvar");
    QVERIFY(HasAtom(box, "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DIALOG"));
    QVERIFY(!WindowsProperty(box, "WM_TRANSIENT_FOR").empty());
    QCOMPARE(TaskBarEntries(zelvar.Pid()), std::vector<XWindow>{main});

    QVERIFY(TypeXKeys({"Return"}));
    QTRY_VERIFY(!Viewable(box));
    QTRY_VERIFY2(TakesKeys(main), qPrintable(Whereabouts(main, box)));
    // The program goes on: Escape in Franc quits. The key stays down until
    // the program has ended: its release, read in Franc as every release in
    // a box is, would report the "a" anew whenever it came before the quit
    // request had left the queue.
    const struct HeldEscape {
        HeldEscape() { Held = PressXKeys({"Escape"}); }
        ~HeldEscape() { ReleaseXKeys({"Escape"}); }
        bool Held = false;
    } escape;
    QVERIFY(escape.Held);
    QVERIFY2(zelvar.Process.waitForFinished(5000), qPrintable(Whereabouts(main, box)));
    QCOMPARE(zelvar.Process.exitCode(), 0);
}

// A task bar matches a window to its menu entry by the class part of
// WM_CLASS, which the entry names as its StartupWMClass: the program's button
// then shows the entry's name and icon, the application icon. The main
// window's own icon, in its title bar, stays the calculator's.
void TestDesktopProgram::taskBarKnowsTheProgram()
{
    const QString startupClass = EntryKey(QStringLiteral("StartupWMClass"));
    QVERIFY2(!startupClass.isEmpty(), "the menu entry has no StartupWMClass");
    Program zelvar;
    XWindow main = 0;
    QVERIFY(WaitForMainWindow(zelvar, main));
    const QStringList wmClass = StringsProperty(main, "WM_CLASS");
    QCOMPARE(wmClass.size(), 2);
    QCOMPARE(wmClass[1], startupClass);

    const QImage own = QImage(QStringLiteral(":/calckey.xpm")).convertToFormat(QImage::Format_ARGB32);
    const QImage application = QImage(QStringLiteral(":/mainicon-32.xpm")).convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!own.isNull() && own != application);
    QCOMPARE(IconOfSize(CardinalsProperty(main, "_NET_WM_ICON"), own.size()), own);
    QVERIFY(QuitsOnEscape(zelvar, main));
}

// A window that cannot be built, as with a damaged program file: the
// start-up failure box, captioned "Application Error", and no window of the
// program; answered with Enter, the program ends with status 1.
void TestDesktopProgram::startFailure()
{
    Program damaged({}, QProcessEnvironment::systemEnvironment(), QStringLiteral(ZELVAR_DAMAGED_PROGRAM));
    QVERIFY(damaged.Started);
    XWindow box = 0;
    QVERIFY(WaitTakesKeys([&] { return box = damaged.Titled(QStringLiteral("Application Error")); }));
    QVERIFY(HasAtom(box, "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DIALOG"));
    QCOMPARE(WindowsOf(damaged.Pid()), std::vector<XWindow>{box});

    QVERIFY(TypeXKeys({"Return"}));
    QVERIFY(damaged.Process.waitForFinished(5000));
    QCOMPARE(damaged.Process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(damaged.Process.exitCode(), 1);
}

ZELVAR_TEST_MAIN(TestDesktopProgram)
#include "tst_desktop_program.moc"

// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A fresh Zelvar for each test, on the offscreen platform or on X: the application
// object, the main window and the hidden help window, created by the
// program's own start-up, with failures recorded instead of shown in a box.
// Keys go to the focused control as real key events. A suite that uses it
// ends with ZELVAR_TEST_MAIN(TestClass) in place of QTEST_MAIN.
#pragma once

#include <QApplication>
#include <QCursor>
#include <QDebug>
#include <QKeySequence>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "aide.h"
#include "application.h"
#include "calckey.h"
#include "failure_report.h"
#include "key_script.h"
#include "startup.h"
#include "x_desktop.h"

// QTEST_MAIN with the program's process settings made first, before Qt
// Test makes the QApplication, as the program makes them.
#define ZELVAR_TEST_MAIN(TestObject) QTEST_MAIN_WRAPPER(TestObject, zelvar::PrepareProcess(); QTEST_MAIN_SETUP())

namespace QTest {
template <>
inline char* toString(const std::string& text)
{
    return qstrdup(text.c_str());
}
} // namespace QTest

// Reads and sets the main window's private fields.
class CalckeyProbe {
public:
    explicit CalckeyProbe(TCalckey& window) : W(window) {}
    double& EditValue() { return W.EditValue; }
    double& Operand() { return W.Operand; }
    double& ResultValue() { return W.ResultValue; }
    double& EuroValue() { return W.EuroValue; }
    double& FrancValue() { return W.FrancValue; }
    double& RenduValue() { return W.RenduValue; }
    double& TotalValue() { return W.TotalValue; }
    std::int32_t& Operation() { return W.Operation; }
    std::int32_t& PointPos() { return W.PointPos; }
    std::int32_t& DigitPos() { return W.DigitPos; }
    std::int32_t& Digit() { return W.Digit; }
    std::string& DisplayFormat() { return W.DisplayFormat; }
    std::string& EuroText() { return W.EuroText; }
    std::string& FrancText() { return W.FrancText; }
    std::string& TotalText() { return W.TotalText; }
    std::string& DigitText() { return W.DigitText; }

private:
    TCalckey& W;
};

// On X, with a window manager; otherwise offscreen, where the platform
// activates whatever it is asked to.
inline bool OnX()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// The window as the X server knows it.
inline XWindow Id(QWidget& window)
{
    return XWindow(window.winId());
}

// The window manager's active window holds the window and the X server's
// input focus is in it: where a user's keys would go.
inline bool TakesXKeys(QWidget& window)
{
    return xdesktop::TakesKeys(Id(window));
}

// Active for the program and, on X, for the window manager.
inline bool ActiveNow(QWidget& window)
{
    return QApplication::activeWindow() == &window && (!OnX() || xdesktop::ActiveWindow() == Id(window));
}

// A user's click into a window, or a task bar's request to activate (and
// restore) it: on X sent to the window manager.
inline void Activate(QWidget& window)
{
    if (OnX())
        xdesktop::Activate(Id(window));
    else
        window.activateWindow();
}

// A task bar's request to minimise a window.
inline void Minimize(QWidget& window)
{
    if (OnX())
        xdesktop::Minimize(Id(window));
    else
        window.setWindowState(window.windowState() | Qt::WindowMinimized);
}

// A task bar's request to restore a minimised main window: on X, as a
// task bar asks it, its activation.
inline void Restore(QWidget& main)
{
    if (OnX())
        xdesktop::Activate(Id(main));
    else
        main.setWindowState(main.windowState() & ~Qt::WindowMinimized);
}

// Types the keys of a key script ("1 0 0 Right") as a user would: on X
// through the X server, to the window with the input focus.
inline void TypeKeys(const QString& script)
{
    if (OnX())
        xdesktop::TypeXKeys(script.split(QLatin1Char(' ')));
    else
        TypeQtKeys(script);
}

// What the program and the window manager say of a window, to tell after a
// failed wait whether it refused the window, lost it, or gave it the focus
// while the program missed it (empty offscreen).
inline QString WindowManagerView(QWidget& window)
{
    if (!OnX())
        return {};
    const XWindow id = Id(window);
    return QStringLiteral("window 0x%1 %2 for the program; window manager's active window 0x%3, input focus %4, %5")
        .arg(QString::number(id, 16), window.isVisible() ? QStringLiteral("shown") : QStringLiteral("hidden"),
             QString::number(xdesktop::ActiveWindow(), 16),
             xdesktop::HasInputFocus(id) ? QStringLiteral("in it") : QStringLiteral("elsewhere"),
             xdesktop::Iconic(id)         ? QStringLiteral("iconic")
                 : xdesktop::Viewable(id) ? QStringLiteral("viewable")
                                          : QStringLiteral("not viewable"));
}

// Waits until the window is the active one. Activation arrives through the
// event queue, and Qt counts a window that belongs to the active one as
// active too, so qWaitForWindowActive cannot tell the help window apart.
// On X the window manager may focus a window before the program's own
// requests for it have come through (some focus every window they map, then
// take the program's request; the busier the machine, the later): a step
// taken at once could be overtaken by them. There the window must also have
// stayed active, seen so at every look, for a while, and hold the X input
// focus all along (xdesktop::HeldMs, xdesktop::ActiveBoundMs at most).
inline bool WaitActive(QWidget& window)
{
    const bool x11 = OnX();
    const bool active = xdesktop::WaitHeld(
        [&] {
            const QWindow* handle = window.windowHandle();
            return QApplication::activeWindow() == &window && handle && handle->isExposed()
                && (!x11 || TakesXKeys(window));
        },
        x11 ? xdesktop::HeldMs : 0);
    // What held the activation instead tells which side lost track of it.
    if (!active)
        qWarning() << "WaitActive:" << &window << "not active; active:" << QApplication::activeWindow()
                   << "modal:" << QApplication::activeModalWidget() << "focus window:" << QGuiApplication::focusWindow()
                   << WindowManagerView(window);
    return active;
}

// Waits until Qt knows the frame the window manager put round the window.
// A window moved before then is placed as if it had none: the place asked
// for its frame is given to its client, and a window manager that keeps
// title bars on screen then moves it again. A user can only move a framed
// window. Offscreen there is no frame to wait for.
inline bool WaitFramed(QWidget& window)
{
    if (!OnX())
        return true;
    const bool framed = QTest::qWaitFor([&] { return window.frameGeometry() != window.geometry(); }, 10000);
    if (!framed)
        qWarning() << "WaitFramed:" << &window << "no frame known; geometry:" << window.geometry();
    return framed;
}

// Counts the main window's activations, keeping its own handler.
class ActivationCount {
public:
    explicit ActivationCount(TCalckey& main)
    {
        main.OnActivate = [this, &main](TObject* sender) {
            ++Count;
            main.FormActivate(sender);
        };
    }
    ActivationCount(const ActivationCount&) = delete;
    ActivationCount& operator=(const ActivationCount&) = delete;

    int Count = 0;
};

// Answers the message boxes the program opens: Handle runs with each box
// once it is open, or with whenActive once it is also the active window,
// where a user's keys would go; looked for every 10 ms until Stop.
class BoxWatcher {
public:
    explicit BoxWatcher(std::function<void(QMessageBox& box)> handle, bool whenActive = false)
    {
        Timer.setInterval(10);
        QObject::connect(&Timer, &QTimer::timeout, [this, handle = std::move(handle), whenActive] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || (whenActive && QApplication::activeWindow() != box))
                return;
            handle(*box);
        });
        Timer.start();
    }

    void Stop() { Timer.stop(); }

private:
    QTimer Timer;
};

class WindowFixture;

// The failure messages reported since the last call, as texts.
QStringList Reported(WindowFixture& zelvar);

// The conversion error's message for a text.
inline QString Message(const QString& text)
{
    return QStringLiteral("'%1' is not a valid floating point value").arg(text);
}

class WindowFixture {
public:
    // Builds the windows; with show, shows the main window and waits until
    // it is active, as the message loop does at start-up.
    explicit WindowFixture(bool show = true)
    {
        // On X the pointer rests in a corner no window covers: a window
        // mapped under it would draw the focus by the pointer's entering.
        QCursor::setPos(0, 0);
        App = std::make_unique<TApplication>();
        App->OnException = [this](const std::exception& failure) { Failures.push_back(FailureMessage(failure)); };
        if (!zelvar::StartApplication(*App))
            qFatal("Zelvar did not start: %s", Failures.back().c_str());
        if (show)
            Start();
    }

    // Shows the main window and waits until it is active, as the message
    // loop does at start-up.
    void Start()
    {
        App->MainForm->Show();
        if (!WaitActive(*Calckey))
            qWarning("main window did not become active");
        QApplication::processEvents();
    }

    ~WindowFixture()
    {
        App.reset();
        ::Application = nullptr;
        Calckey = nullptr;
        Aid = nullptr;
    }

    // The Help button shows the help window; true once it is active, on X
    // with the keys, and the program has caught up.
    bool ShowHelp()
    {
        Calckey->BitBtn2->Click();
        return WaitActive(*Aid) && (!OnX() || xdesktop::WaitTakesKeys([this] { return Id(*Aid); }));
    }

    // The help window shown, then the main window activated (by a click, on
    // X through the window manager) in front of it; true once the main
    // window is active again.
    bool ShowHelpBehindMain()
    {
        if (!ShowHelp()) {
            qWarning("ShowHelpBehindMain: the help window did not become active");
            return false;
        }
        Activate(*Calckey);
        if (!QTest::qWaitFor([this] { return ActiveNow(*Calckey); }, xdesktop::ActiveBoundMs)) {
            qWarning() << "ShowHelpBehindMain: the main window is not active again" << WindowManagerView(*Calckey);
            return false;
        }
        return WaitActive(*Calckey);
    }

    TCalckey& Main() { return *Calckey; }
    TAid& Help() { return *Aid; }
    CalckeyProbe Fields() { return CalckeyProbe(*Calckey); }
    TApplication& Application() { return *App; }

    // The failure messages reported since the last call.
    std::vector<std::string> TakeFailures()
    {
        std::vector<std::string> taken;
        taken.swap(Failures);
        return taken;
    }

    std::vector<std::string> Failures;

private:
    std::unique_ptr<TApplication> App;
};

inline QStringList Reported(WindowFixture& zelvar)
{
    QStringList messages;
    for (const std::string& failure : zelvar.TakeFailures())
        messages << QString::fromStdString(failure);
    return messages;
}

// The Tabs that take the focus from one control of the main window to
// another, in the program's own tab order: that of the same window, built
// here and never shown. Empty when either control is not in it.
inline QStringList TabsBetween(const QString& from, const QString& to)
{
    WindowFixture built(false);
    QStringList order;
    for (TWinControl* control : built.Main().TabList())
        order << control->Widget()->objectName();
    const qsizetype start = order.indexOf(from), end = order.indexOf(to);
    if (start < 0 || end < 0 || start == end)
        return {};
    return QStringList((end - start + order.size()) % order.size(), QStringLiteral("Tab"));
}

// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "startup.h"

#include <QApplication>

#include <exception>

#include "aide.h"
#include "application.h"
#include "calckey.h"
#include "extended.h"
#include "failure_report.h"

TApplication* Application = nullptr;

namespace zelvar {

namespace {

bool Prepared = false;

// On a Wayland desktop with XWayland, run on X unless the user chose a
// platform: a Wayland client cannot place its windows, and the main window
// has its designed place and the help window is centred when first shown.
void PreferXOnWayland()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

} // namespace

void PrepareProcess()
{
    if (QCoreApplication::instance())
        qFatal("zelvar::PrepareProcess must run before the QApplication is made");
    InitFloatingPoint();
    PreferXOnWayland();
    Prepared = true;
}

void CreateWindows(TApplication& application)
{
    Calckey = application.CreateForm<TCalckey>();
    Aid = application.CreateForm<TAid>();
}

bool StartApplication(TApplication& application, const WindowMaker& makeWindows)
{
    // A test that makes its QApplication with QTEST_MAIN would skip them.
    if (!Prepared)
        qFatal("zelvar::PrepareProcess did not run before the QApplication (tests: ZELVAR_TEST_MAIN)");
    // Tie the windows to the menu entry org.zelvar.Zelvar.desktop: on
    // Wayland by the desktop file name, on X by the class of WM_CLASS, which
    // Qt takes from the application name when it makes the first window and
    // which the entry names as its StartupWMClass. Task bars then show the
    // entry's name and icon for the program's button.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zelvar.Zelvar"));
    QCoreApplication::setApplicationName(QStringLiteral("zelvar"));
    Application = &application;
    try {
        application.Initialize();
        application.Title = "Zelvar";
        makeWindows(application);
    } catch (const std::exception& failure) {
        if (application.OnException)
            application.OnException(failure);
        else
            ShowFailureReport("Application Error", FailureMessage(failure));
        return false;
    }
    return true;
}

int RunProgram(char* programName, const WindowMaker& makeWindows)
{
    PrepareProcess();
    // The program takes no command line: Qt gets the program's name alone,
    // so none of its own options (-style, -reverse, -platform...) applies.
    int qtArgc = 1;
    char* qtArgv[] = {programName, nullptr};
    QApplication qt(qtArgc, qtArgv);
    TApplication application;
    if (!StartApplication(application, makeWindows))
        return StartFailed;
    return application.Run();
}

} // namespace zelvar

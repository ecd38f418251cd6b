// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Zelvar's entry point: the process-wide number settings, the application
// object, its title, the main window (created first, so it becomes the main
// window), the hidden help window, then the message loop.
#include <QApplication>
#include <QMessageBox>

#include <exception>

#include "aide.h"
#include "application.h"
#include "calckey.h"
#include "extended.h"

namespace {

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

int main(int, char* argv[])
{
    // The process-wide number settings, for the whole run, before anything
    // computes.
    zelvar::InitFloatingPoint();
    PreferXOnWayland();
    // The program takes no command line: Qt gets the program's name alone,
    // so none of its own options (-style, -reverse, -platform...) applies.
    int qtArgc = 1;
    QApplication qt(qtArgc, argv);
    // Ties the windows to the menu entry org.zelvar.Zelvar.desktop (its name
    // and icon on Wayland task bars).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.zelvar.Zelvar"));
    TApplication application;
    try {
        application.Initialize();
        application.Title = "Zelvar";
        Calckey = application.CreateForm<TCalckey>();
        Aid = application.CreateForm<TAid>();
    } catch (const std::exception& failure) {
        QMessageBox::critical(nullptr, QStringLiteral("Application Error"),
                              QString::fromStdString(failure.what()));
        return 1;
    }
    return application.Run();
}

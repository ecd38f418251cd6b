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

int main(int argc, char* argv[])
{
    // The process-wide number settings, for the whole run, before anything
    // computes.
    zelvar::InitFloatingPoint();
    QApplication qt(argc, argv);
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

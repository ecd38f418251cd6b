// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program started as a desktop starts it, as a process of its own, and
// stopped by its PID at the end of the test if it is still running.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <cstdint>

#include "x_desktop.h"

namespace xdesktop {

// The environment a desktop session gives the programs it starts: the
// test's own, less the platform CTest chose for the test itself, so that
// the program makes its own choice, as a user's would. In a Wayland
// session it holds WAYLAND_DISPLAY and XDG_SESSION_TYPE=wayland.
QProcessEnvironment SessionEnvironment();

// The program in the build tree (not an installed copy).
QString BuiltProgram();

class Program {
public:
    explicit Program(const QStringList& arguments = {}, const QProcessEnvironment& environment = SessionEnvironment(),
                     const QString& program = BuiltProgram());
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    std::int64_t Pid() const { return Process.processId(); }
    bool EndedWell() const { return Process.exitStatus() == QProcess::NormalExit && Process.exitCode() == 0; }
    QString Errors() { return QString::fromLocal8Bit(Process.readAllStandardError()); }

    // The window of the program titled so, or none.
    XWindow Titled(const QString& title) const;
    // Its main window ("Zelvar") is the active one and has the keyboard.
    bool TakesKeys() const;

    QProcess Process;
    bool Started = false;
};

} // namespace xdesktop

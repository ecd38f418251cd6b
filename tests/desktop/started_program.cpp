// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "started_program.h"

#include <QtGlobal>

namespace xdesktop {

// Runs a program as a separate process, finds its windows through its PID, and stops it when the
// object is destroyed; the environment built here is the constructor's default.
QProcessEnvironment SessionEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("QT_QPA_PLATFORM");
    return environment;
}

QString BuiltProgram()
{
    return QStringLiteral(ZELVAR_PROGRAM);
}

Program::Program(const QStringList& arguments, const QProcessEnvironment& environment, const QString& program)
{
    Process.setProcessEnvironment(environment);
    Process.setProcessChannelMode(QProcess::SeparateChannels);
    Process.start(program, arguments);
    // Blocks until the start succeeds or fails; a failure only leaves Started false, so callers
    // check it.
    Started = Process.waitForStarted();
    if (!Started)
        qWarning("%s did not start: %s", qPrintable(program), qPrintable(Process.errorString()));
}

Program::~Program()
{
    if (Process.state() == QProcess::NotRunning)
        return;
    // Only the process this test started, by its PID.
    Process.terminate();
    // Terminate is only a request: after 5 seconds without an exit, the process is killed.
    if (!Process.waitForFinished(5000))
        Process.kill();
    Process.waitForFinished();
}

// Titles must match exactly, and the first match wins: a failure report is captioned "Zelvar" too.
XWindow Program::Titled(const QString& title) const
{
    for (XWindow window : WindowsOf(Pid()))
        if (Utf8Property(window, "_NET_WM_NAME") == title)
            return window;
    return 0;
}

bool Program::TakesKeys() const
{
    return xdesktop::TakesKeys(Titled(QStringLiteral("Zelvar")));
}

} // namespace xdesktop

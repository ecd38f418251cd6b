// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A session bus of the test's own, where the AT-SPI bus launcher starts on
// demand as on a desktop, with the accessibility bus it hands out and the
// registry on it. The programs started with ProgramEnvironment() talk to
// them; everything ends with the session bus, stopped by its PID. The bus
// has a runtime folder of its own, as a desktop session has, where the
// launcher puts its socket: without one it takes ~/.cache/at-spi/bus_N,
// N the X display's number, which another session on a display of that
// number (in another namespace, a Wayland session's own bus) takes from it.
#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class AccessibilityBus {
public:
    // How long a question to a bus may take on a busy machine.
    static constexpr int AnswerMs = 5000;

    AccessibilityBus();
    ~AccessibilityBus();
    AccessibilityBus(const AccessibilityBus&) = delete;
    AccessibilityBus& operator=(const AccessibilityBus&) = delete;

    // Starts the session bus. False, with Failure() saying why, when it
    // could not.
    bool Start();
    // Takes the desktop's session bus instead, which outlives this object,
    // as do the AT-SPI bus launcher and registry started there on demand,
    // for the whole session as in GNOME (another of the session's clients
    // may have started them first).
    void Join(const QString& address) { SessionAddress = address; }
    QString Failure() const { return Why; }
    QString Address() const { return SessionAddress; }

    // The environment for a program read through this bus: the session
    // bus, and nothing that forces or forbids Qt's accessibility.
    QProcessEnvironment ProgramEnvironment() const;

    // The test's connection to the accessibility bus the programs use: the
    // launcher's, started first if need be, and named on the X server's
    // root window while this bus lasts; not connected while the launcher
    // does not answer.
    QDBusConnection Accessibility();
    // Calls a method of the AT-SPI registry; an error message on failure.
    QDBusMessage AskRegistry(const QString& method, const QVariantList& arguments = {});
    // The test's connection to the session bus.
    QDBusConnection Session();

private:
    void NameOnRoot(const QString& address);

    QTemporaryDir Runtime;
    QProcess Bus;
    QString SessionAddress;
    QString Name; // of this bus's connections, unique to it
    QString Why;
    // The bus the root window named before this one took its place.
    bool Renamed = false;
    QString DesktopNamed;
};

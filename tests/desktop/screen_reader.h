// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A real screen reader on the test's X server: Debian's Orca, its speech on
// but with no speech server to speak to, braille off, with preferences of
// its own, on a session bus of its own (in GNOME 48's Wayland session, the
// desktop's, where the compositor hands it the keys), where the AT-SPI bus
// launcher is started on demand as on a desktop. What Orca says is read from its debug
// output ("SPEECH OUTPUT: '...'" lines) as it comes: Orca writes it line by
// line only to a terminal, so it gets a pseudo-terminal. Everything is
// stopped by the PID it was started with.
#pragma once

#include <QProcessEnvironment>
#include <QSocketNotifier>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <sys/types.h>

#include <memory>

#include "accessibility_bus.h"

// The keys a user types, as the screen reader gets them. GNOME 48's
// compositor hands a screen reader the keys of its own keyboards (on the
// session's bus, tools/xserver.sh), and keys typed into its Xwayland
// through XTEST never reach it: there they are typed through a keyboard of
// the compositor's, that of a remote desktop session of mutter's
// (org.gnome.Mutter.RemoteDesktop), which the focused X window gets
// through Xwayland as it gets a real one's. Elsewhere, through the X
// server, where the screen reader reads them.
class Keyboard {
public:
    Keyboard() = default;
    ~Keyboard();
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    // Opens the compositor's keyboard where the screen reader takes the
    // keys from the compositor. False, with Failure() saying why, when it
    // should and could not.
    bool Open();
    QString Failure() const { return Why; }
    bool ThroughCompositor() const { return !RemoteSession.isEmpty(); }
    // Types the keys one after the other (xdotool's names, "shift+Tab" for
    // a key with a modifier held).
    bool Type(const QStringList& keys);

private:
    bool Key(quint32 code, bool pressed);

    AccessibilityBus Bus;
    QString RemoteSession; // the session's object path
    QString Why;
};

class ScreenReader {
public:
    // Orca's keyboard layouts: on the desktop one the numeric keypad is
    // Orca's own (flat review, say all, where am I), on the laptop one it is
    // left to the programs.
    enum class Layout { Desktop, Laptop };

    ScreenReader() = default;
    ~ScreenReader();
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    // Starts the bus and Orca, and waits until Orca listens to the
    // programs. False, with Failure() saying why, when it could not.
    bool Start(Layout layout);
    QString Failure() const { return Why; }
    // The major version of the installed Orca (43 on Debian 12, 48 on
    // Debian 13), 0 when it cannot be told.
    static int Release();

    // The environment for a program Orca should read: the session bus, and
    // nothing that forces or forbids Qt's accessibility.
    QProcessEnvironment ProgramEnvironment() const;

    // The utterances so far, in order; Heard() is a mark to read from.
    qsizetype Heard() const { return Speech.size(); }
    QStringList SpokenSince(qsizetype mark) const { return Speech.mid(mark); }
    // Waits until Orca, having written something since the call, has said
    // each text since the mark (the utterances joined by spaces), or has
    // written nothing for idleMs: it has done with what it was given. True
    // when every text was said.
    bool WaitToHear(qsizetype mark, const QStringList& texts, int idleMs, int timeoutMs);
    // Waits until Orca has written nothing for idleMs: it has done with what
    // it was given. False when it kept writing for timeoutMs.
    bool WaitQuiet(int idleMs, int timeoutMs);
    // The last lines of Orca's output, for a failure's message.
    QString Tail() const { return Recent.join(u'\n'); }

private:
    bool StartOrca(Layout layout);
    bool Listens();
    void Read();
    void TakeLine(const QByteArray& line);
    bool OrcaRunning();
    void Stop();

    QTemporaryDir Home;
    AccessibilityBus Bus;
    pid_t Orca = -1;
    int Terminal = -1;
    std::unique_ptr<QSocketNotifier> Reader;
    QByteArray Pending;
    QStringList Speech;
    QStringList Recent;
    bool Listening = false;
    qint64 LastOutputAt = 0;
    QString Why;
};

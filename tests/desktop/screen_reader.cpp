// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "screen_reader.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

// Orca's laptop layout: Caps Lock is its modifier, the keypad is the
// programs'.
constexpr char LaptopSettings[] = R"({"general": {"keyboardLayout": 2, "orcaModifierKeys": ["Caps_Lock", "Shift_Lock"]},
 "profiles": {"default": {"profile": ["Default", "default"], "pronunciations": {}, "keybindings": {}}},
 "pronunciations": {}, "keybindings": {}}
)";

// Orca will not start while any process of the same user named "orca" runs
// anywhere on the machine (another test run's, or the user's own), and asks
// pgrep for them: for this Orca, a pgrep that finds none.
constexpr char LonePgrep[] = "#!/bin/sh\nexit 1\n";

// Written once Orca listens to the programs' events.
constexpr char ListeningMark[] = "ORCA: Starting registry";
constexpr qsizetype RecentLines = 40;

qint64 Now()
{
    return QDateTime::currentMSecsSinceEpoch();
}

bool WriteFile(const QString& path, const char* content, QFileDevice::Permissions permissions = {})
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) < 0)
        return false;
    return !permissions || file.setPermissions(permissions);
}

} // namespace

ScreenReader::~ScreenReader()
{
    Stop();
}

bool ScreenReader::Start(Layout layout)
{
    if (!Home.isValid()) {
        Why = QStringLiteral("no temporary folder");
        return false;
    }
    return StartBus() && StartOrca(layout);
}

bool ScreenReader::StartBus()
{
    Bus.setProcessChannelMode(QProcess::SeparateChannels);
    Bus.start(QStringLiteral("dbus-daemon"),
              {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
               QStringLiteral("--print-address=1")});
    if (!Bus.waitForStarted(10000)) {
        Why = QStringLiteral("dbus-daemon did not start: ") + Bus.errorString();
        return false;
    }
    const bool answered = QTest::qWaitFor([&] { return Bus.canReadLine() || Bus.state() != QProcess::Running; }, 10000);
    BusAddress = QString::fromUtf8(Bus.readLine()).trimmed();
    if (!answered || BusAddress.isEmpty()) {
        Why = QStringLiteral("dbus-daemon gave no address: ") + QString::fromLocal8Bit(Bus.readAllStandardError());
        return false;
    }
    return true;
}

QProcessEnvironment ScreenReader::ProgramEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), BusAddress);
    for (const char* name : {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "QT_ACCESSIBILITY", "NO_AT_BRIDGE"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

bool ScreenReader::StartOrca(Layout layout)
{
    const QString orca = QStandardPaths::findExecutable(QStringLiteral("orca"));
    if (orca.isEmpty()) {
        Why = QStringLiteral("Orca is not installed (Debian package orca)");
        return false;
    }
    const QDir home(Home.path());
    for (const char* folder : {"prefs", "bin", "config", "data", "cache", "runtime"})
        home.mkpath(QString::fromLatin1(folder));
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!WriteFile(home.filePath(QStringLiteral("bin/pgrep")), LonePgrep,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)
        || (layout == Layout::Laptop
            && !WriteFile(home.filePath(QStringLiteral("prefs/user-settings.conf")), LaptopSettings))) {
        Why = QStringLiteral("cannot write Orca's files in ") + Home.path();
        return false;
    }

    // Everything the child needs is made before the fork: after it, only
    // exec.
    QProcessEnvironment environment = ProgramEnvironment();
    environment.insert(QStringLiteral("PATH"),
                       home.filePath(QStringLiteral("bin")) + u':' + environment.value(QStringLiteral("PATH")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("memory"));
    // Role and state names in English, whatever the machine's language.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    environment.remove(QStringLiteral("LANGUAGE"));
    // Speech on, as a user has it, with no speech server to speak to:
    // Orca still logs every utterance, silently. With speech disabled it
    // drops the messages a program announces before it logs them.
    environment.insert(QStringLiteral("SPEECHD_ADDRESS"),
                       QStringLiteral("unix_socket:") + home.filePath(QStringLiteral("no-speech-server")));
    std::vector<std::string> variables;
    for (const QString& variable : environment.toStringList())
        variables.push_back(variable.toStdString());
    std::vector<char*> envp;
    for (std::string& variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::vector<std::string> arguments{orca.toStdString(),
                                       "--enable",
                                       "speech",
                                       "--disable",
                                       "braille",
                                       "--user-prefs",
                                       home.filePath(QStringLiteral("prefs")).toStdString(),
                                       "--debug-file",
                                       "/dev/stdout"};
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    Orca = forkpty(&Terminal, nullptr, nullptr, nullptr);
    if (Orca == 0) {
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    if (Orca < 0) {
        Why = QStringLiteral("forkpty failed: ") + QString::fromLocal8Bit(strerror(errno));
        return false;
    }
    fcntl(Terminal, F_SETFL, fcntl(Terminal, F_GETFL) | O_NONBLOCK);
    Reader = std::make_unique<QSocketNotifier>(Terminal, QSocketNotifier::Read);
    QObject::connect(Reader.get(), &QSocketNotifier::activated, [this] { Read(); });
    LastOutputAt = Now();

    // A minute, as Orca's Python start can take that on a busy machine.
    if (!QTest::qWaitFor([&] { return Listening || !OrcaRunning(); }, 60000) || !Listening) {
        Why = QStringLiteral("Orca did not come up; it said:\n") + Tail();
        return false;
    }
    return true;
}

void ScreenReader::Read()
{
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(Terminal, buffer, sizeof buffer);
        if (got > 0) {
            Pending.append(buffer, got);
            LastOutputAt = Now();
            continue;
        }
        // EIO: Orca has ended and the terminal is closed on its side.
        if (got == 0 || (errno != EAGAIN && errno != EINTR))
            Reader->setEnabled(false);
        break;
    }
    for (qsizetype end; (end = Pending.indexOf('\n')) >= 0;) {
        TakeLine(Pending.left(end));
        Pending.remove(0, end + 1);
    }
}

// "12:34:56.789012 - SPEECH OUTPUT: 'selected.'{'established': False}", or
// "'a' voice=uppercase{...}": the utterance, in quotes, then the voice.
void ScreenReader::TakeLine(const QByteArray& raw)
{
    static const QRegularExpression utterance(
        QStringLiteral(R"(SPEECH OUTPUT: '(.*)'(?: voice=\S+)?\s*(?:\{[^{}]*\})?\s*$)"));
    const QString line = QString::fromUtf8(raw).remove(u'\r');
    Recent.append(line);
    if (Recent.size() > RecentLines)
        Recent.removeFirst();
    if (line.contains(QLatin1String(ListeningMark)))
        Listening = true;
    const QRegularExpressionMatch match = utterance.match(line);
    if (match.hasMatch())
        Speech.append(match.captured(1).trimmed());
}

bool ScreenReader::WaitToHear(qsizetype mark, const QStringList& texts, int idleMs, int timeoutMs)
{
    const qint64 since = Now();
    const auto allHeard = [&] {
        const QString said = SpokenSince(mark).join(u' ');
        for (const QString& text : texts)
            if (!said.contains(text))
                return false;
        return true;
    };
    // Orca writes down every key and event it handles: nothing written yet
    // means it has not started on what it was given.
    const bool done = QTest::qWaitFor(
        [&] { return LastOutputAt > since && (allHeard() || Now() - LastOutputAt >= idleMs); }, timeoutMs);
    return done && allHeard();
}

bool ScreenReader::WaitQuiet(int idleMs, int timeoutMs)
{
    return QTest::qWaitFor([&] { return Now() - LastOutputAt >= idleMs; }, timeoutMs);
}

bool ScreenReader::OrcaRunning()
{
    if (Orca <= 0)
        return false;
    if (waitpid(Orca, nullptr, WNOHANG) == Orca) {
        Orca = -1;
        return false;
    }
    return true;
}

void ScreenReader::Stop()
{
    if (OrcaRunning()) {
        // Orca puts the keyboard map back as it ends.
        kill(Orca, SIGTERM);
        if (!QTest::qWaitFor([&] { return !OrcaRunning(); }, 10000)) {
            kill(Orca, SIGKILL);
            waitpid(Orca, nullptr, 0);
            Orca = -1;
        }
    }
    Reader.reset();
    if (Terminal >= 0) {
        close(Terminal);
        Terminal = -1;
    }
    // The AT-SPI bus launcher, its bus and its registry end with this bus.
    if (Bus.state() != QProcess::NotRunning) {
        Bus.terminate();
        if (!Bus.waitForFinished(5000))
            Bus.kill();
        Bus.waitForFinished();
    }
}

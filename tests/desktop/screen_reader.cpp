// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "screen_reader.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHash>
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

#include "x_desktop.h"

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

constexpr qsizetype RecentLines = 40;
// The event Orca registers for as it starts to follow the programs: the
// activation of a window ("Window:Activate:" in the registry's spelling).
constexpr char WindowActivated[] = "window:activate";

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

// The desktop's session bus, where its screen reader runs
// (tools/xserver.sh), or none: the test starts one of its own.
QString DesktopBus()
{
    return qEnvironmentVariable("ZELVAR_SESSION_BUS");
}

constexpr char RemoteDesktop[] = "org.gnome.Mutter.RemoteDesktop";
constexpr char RemoteDesktopSession[] = "org.gnome.Mutter.RemoteDesktop.Session";

// The keys the tests type, by their xdotool names, as a keyboard sends
// them: the codes of its keys (Linux's, on the US layout the compositor
// has), which the layout and the lock states turn into characters: the
// keypad's "1" is the key of KP_End. 0 for another name.
constexpr quint32 ShiftKey = 42;
constexpr int KeyHeldMs = 50;

quint32 KeyCode(const QString& name)
{
    static const QHash<QString, quint32> codes{
        {"1", 2},
        {"2", 3},
        {"3", 4},
        {"4", 5},
        {"5", 6},
        {"6", 7},
        {"7", 8},
        {"8", 9},
        {"9", 10},
        {"0", 11},
        {"BackSpace", 14},
        {"Tab", 15},
        {"Return", 28},
        {"ctrl", 29},
        {"shift", ShiftKey},
        {"comma", 51},
        {"period", 52},
        {"KP_Multiply", 55},
        {"alt", 56},
        {"space", 57},
        {"Num_Lock", 69},
        {"KP_Home", 71},
        {"KP_Up", 72},
        {"KP_Prior", 73},
        {"KP_Subtract", 74},
        {"KP_Left", 75},
        {"KP_Begin", 76},
        {"KP_Right", 77},
        {"KP_Add", 78},
        {"KP_End", 79},
        {"KP_Down", 80},
        {"KP_Next", 81},
        {"KP_Insert", 82},
        {"KP_Delete", 83},
        {"KP_Enter", 96},
        {"KP_Divide", 98},
        {"Home", 102},
        {"Up", 103},
        {"Left", 105},
        {"Right", 106},
        {"End", 107},
        {"Down", 108},
    };
    return codes.value(name);
}

} // namespace

Keyboard::~Keyboard()
{
    // The session ends with the test's connection too.
    if (ThroughCompositor())
        Bus.Session().call(QDBusMessage::createMethodCall(QLatin1String(RemoteDesktop), RemoteSession,
                                                          QLatin1String(RemoteDesktopSession), QStringLiteral("Stop")),
                           QDBus::Block, AccessibilityBus::AnswerMs);
}

bool Keyboard::Open()
{
    const QString desktop = DesktopBus();
    if (desktop.isEmpty())
        return true;
    Bus.Join(desktop);
    QDBusConnection session = Bus.Session();
    const QDBusMessage created = session.call(
        QDBusMessage::createMethodCall(QLatin1String(RemoteDesktop), QStringLiteral("/org/gnome/Mutter/RemoteDesktop"),
                                       QLatin1String(RemoteDesktop), QStringLiteral("CreateSession")),
        QDBus::Block, AccessibilityBus::AnswerMs);
    if (created.type() != QDBusMessage::ReplyMessage || created.arguments().isEmpty()) {
        Why = QStringLiteral("mutter gave no remote desktop session: ") + created.errorMessage();
        return false;
    }
    const QString path = created.arguments().constFirst().value<QDBusObjectPath>().path();
    const QDBusMessage started =
        session.call(QDBusMessage::createMethodCall(QLatin1String(RemoteDesktop), path,
                                                    QLatin1String(RemoteDesktopSession), QStringLiteral("Start")),
                     QDBus::Block, AccessibilityBus::AnswerMs);
    if (started.type() != QDBusMessage::ReplyMessage) {
        Why = QStringLiteral("mutter's remote desktop session did not start: ") + started.errorMessage();
        return false;
    }
    RemoteSession = path;
    // The first key of a new keyboard never reaches the X programs: one
    // that types nothing.
    return Key(ShiftKey, true) && Key(ShiftKey, false);
}

bool Keyboard::Key(quint32 code, bool pressed)
{
    QDBusMessage key = QDBusMessage::createMethodCall(QLatin1String(RemoteDesktop), RemoteSession,
                                                      QLatin1String(RemoteDesktopSession),
                                                      QStringLiteral("NotifyKeyboardKeycode"));
    key.setArguments({code, pressed});
    return Bus.Session().call(key, QDBus::Block, AccessibilityBus::AnswerMs).type() == QDBusMessage::ReplyMessage;
}

bool Keyboard::Type(const QStringList& keys)
{
    if (!ThroughCompositor())
        return xdesktop::TypeXKeys(keys);
    for (const QString& key : keys) {
        QList<quint32> held;
        for (const QString& name : key.split(u'+')) {
            const quint32 code = KeyCode(name);
            if (code == 0) {
                qWarning("no key code known for the key %s", qPrintable(name));
                return false;
            }
            held.append(code);
        }
        for (const quint32 code : held)
            if (!Key(code, true))
                return false;
        // Held a moment, as a finger holds it: a release that comes with its
        // press may be taken in by the program while the press's message
        // shows (the keypad's second point), and read the message as the
        // amount.
        QTest::qWait(KeyHeldMs);
        for (auto code = held.crbegin(); code != held.crend(); ++code)
            if (!Key(*code, false))
                return false;
    }
    return true;
}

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
    if (const QString desktop = DesktopBus(); !desktop.isEmpty())
        Bus.Join(desktop);
    else if (!Bus.Start()) {
        Why = Bus.Failure();
        return false;
    }
    return StartOrca(layout);
}

int ScreenReader::Release()
{
    static const int release = [] {
        // "43.1", or "Orca version 48.1, AT-SPI2 version: 2.56.2".
        QProcess orca;
        orca.start(QStringLiteral("orca"), {QStringLiteral("--version")});
        if (!orca.waitForFinished(30000))
            return 0;
        static const QRegularExpression version(QStringLiteral(R"((\d+)\.\d+)"));
        return version.match(QString::fromUtf8(orca.readAllStandardOutput())).captured(1).toInt();
    }();
    return release;
}

QProcessEnvironment ScreenReader::ProgramEnvironment() const
{
    return Bus.ProgramEnvironment();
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
    if (!QTest::qWaitFor([&] { return Listens() || !OrcaRunning(); }, 60000) || !Listens()) {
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

// Orca listens to the programs once the AT-SPI registry holds its
// registration for windows' activations: asked of the registry, not read
// from Orca's log, whose wording changes from one version to the next. The
// registry's bus is the one the session bus's launcher hands out.
bool ScreenReader::Listens()
{
    if (Listening)
        return true;
    const QDBusMessage events = Bus.AskRegistry(QStringLiteral("GetRegisteredEvents"));
    if (events.type() != QDBusMessage::ReplyMessage || events.arguments().isEmpty())
        return false;
    // An array of structures: the listener's bus name, the event's name,
    // and what else a version of the registry adds.
    const auto registered = events.arguments().constFirst().value<QDBusArgument>();
    registered.beginArray();
    while (!registered.atEnd()) {
        registered.beginStructure();
        while (!registered.atEnd())
            if (registered.asVariant().toString().startsWith(QLatin1String(WindowActivated), Qt::CaseInsensitive))
                Listening = true;
        registered.endStructure();
    }
    registered.endArray();
    return Listening;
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
}

// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "accessibility_bus.h"

#include <QDBusMessage>
#include <QTest>
#include <QUuid>

#include "x_desktop.h"

// Runs a private dbus-daemon and opens connections to it and to the accessibility bus when first
// needed. Start() comes first: it reads the SessionAddress that ProgramEnvironment() passes to
// programs and Accessibility() connects to. AskRegistry() gets its connection from Accessibility()
// on each call, so a bus that was not ready earlier can be found later. The random Name keeps this
// object's entries in Qt's process-wide connection table apart from another's.
AccessibilityBus::AccessibilityBus() : Name(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

AccessibilityBus::~AccessibilityBus()
{
    for (const char* prefix : {"zelvar-session-", "zelvar-a11y-"})
        QDBusConnection::disconnectFromBus(QString::fromLatin1(prefix) + Name);
    if (Renamed && xdesktop::Available())
        NameOnRoot(DesktopNamed);
    // The AT-SPI bus launcher, its bus and its registry end with this bus.
    if (Bus.state() != QProcess::NotRunning) {
        Bus.terminate();
        if (!Bus.waitForFinished(5000))
            Bus.kill();
        Bus.waitForFinished();
    }
}

bool AccessibilityBus::Start()
{
    if (!Runtime.isValid()) {
        Why = QStringLiteral("no runtime folder: ") + Runtime.errorString();
        return false;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), Runtime.path());
    Bus.setProcessEnvironment(environment);
    Bus.setProcessChannelMode(QProcess::SeparateChannels);
    Bus.start(QStringLiteral("dbus-daemon"),
              {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
               QStringLiteral("--print-address=1")});
    if (!Bus.waitForStarted(10000)) {
        Why = QStringLiteral("dbus-daemon did not start: ") + Bus.errorString();
        return false;
    }
    const bool answered = QTest::qWaitFor([&] { return Bus.canReadLine() || Bus.state() != QProcess::Running; }, 10000);
    SessionAddress = QString::fromUtf8(Bus.readLine()).trimmed();
    if (!answered || SessionAddress.isEmpty()) {
        Why = QStringLiteral("dbus-daemon gave no address: ") + QString::fromLocal8Bit(Bus.readAllStandardError());
        return false;
    }
    return true;
}

QProcessEnvironment AccessibilityBus::ProgramEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Replaces any inherited address, which would lead the program to the desktop's own session
    // bus.
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), SessionAddress);
    for (const char* name : {"QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "QT_ACCESSIBILITY", "NO_AT_BRIDGE"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

QDBusConnection AccessibilityBus::Accessibility()
{
    const QString accessibilityName = QStringLiteral("zelvar-a11y-") + Name;
    QDBusConnection accessibility(accessibilityName);
    if (accessibility.isConnected())
        return accessibility;
    const QDBusMessage address =
        Session().call(QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                      QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")),
                       QDBus::Block, AnswerMs);
    if (address.type() != QDBusMessage::ReplyMessage || address.arguments().isEmpty())
        return accessibility;
    const QString own = address.arguments().constFirst().toString();
    // A desktop names its session's AT-SPI bus on the X server's root
    // window: the launcher does on X, at-spi2-core's Xwayland-session.d
    // script does for Xwayland (kwin_wayland 6.3 runs it). The programs
    // there take that one before asking their session bus, while Orca in a
    // Wayland session asks the session bus. This bus is the session of the
    // programs under test: its bus is named there while it lasts, and the
    // desktop's given back at the end.
    if (xdesktop::Available()) {
        const QString named = xdesktop::StringsProperty(xdesktop::Root(), "AT_SPI_BUS").value(0);
        if (named != own) {
            if (!Renamed) {
                Renamed = true;
                DesktopNamed = named;
            }
            NameOnRoot(own);
        }
    }
    return QDBusConnection::connectToBus(own, accessibilityName);
}

// Names a bus on the root window as at-spi2-core's own script does, or
// takes the name away when the address is empty.
void AccessibilityBus::NameOnRoot(const QString& address)
{
    QStringList arguments{QStringLiteral("-root")};
    if (address.isEmpty())
        arguments << QStringLiteral("-remove") << QStringLiteral("AT_SPI_BUS");
    else
        arguments << QStringLiteral("-format") << QStringLiteral("AT_SPI_BUS") << QStringLiteral("8s")
                  << QStringLiteral("-set") << QStringLiteral("AT_SPI_BUS") << address;
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), arguments);
    if (!xprop.waitForFinished(AnswerMs) || xprop.exitCode() != 0)
        qWarning("xprop %s failed: %s", qPrintable(arguments.join(u' ')), xprop.readAllStandardError().constData());
}

QDBusConnection AccessibilityBus::Session()
{
    const QString sessionName = QStringLiteral("zelvar-session-") + Name;
    const QDBusConnection session(sessionName);
    if (session.isConnected())
        return session;
    return QDBusConnection::connectToBus(SessionAddress, sessionName);
}

QDBusMessage AccessibilityBus::AskRegistry(const QString& method, const QVariantList& arguments)
{
    QDBusMessage question = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.atspi.Registry"),
                                                           QStringLiteral("/org/a11y/atspi/registry"),
                                                           QStringLiteral("org.a11y.atspi.Registry"), method);
    question.setArguments(arguments);
    const QDBusConnection accessibility = Accessibility();
    // A missing bus becomes an error message like a failed call, so callers need only check the
    // reply's type.
    if (!accessibility.isConnected())
        return question.createErrorReply(QDBusError::Disconnected, QStringLiteral("no accessibility bus"));
    return accessibility.call(question, QDBus::Block, AnswerMs);
}

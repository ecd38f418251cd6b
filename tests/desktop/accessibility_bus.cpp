// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "accessibility_bus.h"

#include <QDBusMessage>
#include <QTest>
#include <QUuid>

#include "x_desktop.h"

AccessibilityBus::AccessibilityBus() : Name(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

AccessibilityBus::~AccessibilityBus()
{
    for (const char* prefix : {"zelvar-session-", "zelvar-a11y-"})
        QDBusConnection::disconnectFromBus(QString::fromLatin1(prefix) + Name);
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
    // A desktop that runs its own AT-SPI bus names it on the X server's
    // root window (Plasma 6's Wayland session does, for Xwayland), and the
    // programs and screen readers there take that one before asking the
    // session bus.
    const QString named = xdesktop::Available() ? xdesktop::StringsProperty(xdesktop::Root(), "AT_SPI_BUS").value(0)
                                                : QString();
    if (!named.isEmpty())
        return QDBusConnection::connectToBus(named, accessibilityName);
    const QDBusMessage address =
        Session().call(QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                                                      QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")),
                       QDBus::Block, AnswerMs);
    if (address.type() != QDBusMessage::ReplyMessage || address.arguments().isEmpty())
        return accessibility;
    return QDBusConnection::connectToBus(address.arguments().constFirst().toString(), accessibilityName);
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
    if (!accessibility.isConnected())
        return question.createErrorReply(QDBusError::Disconnected, QStringLiteral("no accessibility bus"));
    return accessibility.call(question, QDBus::Block, AnswerMs);
}

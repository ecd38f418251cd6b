// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "speaker.h"

#include <QAccessible>
#include <QWidget>

#if !ZELVAR_QT_ANNOUNCES
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariantMap>
#endif

namespace speaker {

#if ZELVAR_QT_ANNOUNCES

void Say(QWidget& box, const QString& message)
{
    QAccessibleAnnouncementEvent said(&box, message);
    QAccessible::updateAccessibility(&said);
}

#else

std::function<void(QWidget&, const QString&)> OnSaid;

namespace {

// The name Qt's bridge gives its connection to the accessibility bus, and
// the path of the objects it serves there.
const QString BridgeConnection = QStringLiteral("a11y");
const QString ObjectPathPrefix = QStringLiteral("/org/a11y/atspi/accessible/");

} // namespace

void Say(QWidget& box, const QString& message)
{
    if (OnSaid)
        OnSaid(box, message);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&box);
    const QDBusConnection bridge(BridgeConnection);
    if (!accessible || !QAccessible::isActive() || !bridge.isConnected())
        return;
    // The message rides on the change as the new description, which Orca
    // says and does not keep: the box's description itself never changes,
    // and "where am I" reads it from the box.
    QDBusMessage said =
        QDBusMessage::createSignal(ObjectPathPrefix + QString::number(QAccessible::uniqueId(accessible)),
                                   QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("PropertyChange"));
    said << QStringLiteral("accessible-description") << 0 << 0 << QVariant::fromValue(QDBusVariant(message))
         << QVariantMap();
    bridge.send(said);
}

#endif

} // namespace speaker

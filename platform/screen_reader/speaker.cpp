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

void Say(QWidget& box, const QString& message)
{
    using namespace accessibility_internals;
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
        QDBusMessage::createSignal(QString(ObjectPathPrefix) + QString::number(QAccessible::uniqueId(accessible)),
                                   QStringLiteral("org.a11y.atspi.Event.Object"), QStringLiteral("PropertyChange"));
    said << QStringLiteral("accessible-description") << 0 << 0 << QVariant::fromValue(QDBusVariant(message))
         << QVariantMap();
    bridge.send(said);
}

#endif

} // namespace speaker

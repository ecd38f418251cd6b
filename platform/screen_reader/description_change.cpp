// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "description_change.h"

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QVariantMap>
#include <QWidget>

namespace {

// The names Qt's bridge gives its connection to the accessibility bus and
// the objects it serves there.
const QString BridgeConnection = QStringLiteral("a11y");
const QString ObjectPathPrefix = QStringLiteral("/org/a11y/atspi/accessible/");

} // namespace

std::function<void(QWidget&, const QString&)> OnDescriptionChanged;

void TellDescriptionChanged(QWidget& widget)
{
    QAccessibleInterface* speech = QAccessible::queryAccessibleInterface(&widget);
    // Called before the route is chosen, so the hook sees the change whether or not a bridge is
    // connected.
    if (OnDescriptionChanged && speech)
        OnDescriptionChanged(widget, speech->text(QAccessible::Description));
    // Looks the connection up by name and opens none; where Qt has not made it, isConnected is
    // false and Qt's own event is used.
    const QDBusConnection bridge(BridgeConnection);
    if (!speech || !QAccessible::isActive() || !bridge.isConnected()) {
        QAccessibleEvent changed(&widget, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
        return;
    }
    // The path ends in the unique id of the widget's interface, so this route needs a non-null
    // one.
    QDBusMessage change = QDBusMessage::createSignal(ObjectPathPrefix + QString::number(QAccessible::uniqueId(speech)),
                                                     QStringLiteral("org.a11y.atspi.Event.Object"),
                                                     QStringLiteral("PropertyChange"));
    // AT-SPI events carry a string, two integers, a variant and a property map, in this order;
    // QDBusVariant makes the text a D-Bus variant instead of a bare string.
    change << QStringLiteral("accessible-description") << 0 << 0
           << QVariant::fromValue(QDBusVariant(speech->text(QAccessible::Description))) << QVariantMap();
    bridge.send(change);
}

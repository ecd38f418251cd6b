// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Tells a screen reader that a widget's accessible description changed.
// Qt 6.4's AT-SPI bridge sends the change with the object itself where the
// new description belongs, so Orca has no words to say. While that bridge
// is connected, the change goes out here instead, on the bridge's own
// connection and for the bridge's object path, carrying the description as
// AT-SPI defines it; otherwise it goes through Qt as usual.
#pragma once

#include <QString>

#include <functional>

class QWidget;

void TellDescriptionChanged(QWidget& widget);

// Sees each change as it is told, with the new description; tests set it to
// follow what a screen reader is told, where no screen reader listens.
extern std::function<void(QWidget& widget, const QString& description)> OnDescriptionChanged;

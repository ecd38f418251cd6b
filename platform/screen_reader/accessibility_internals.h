// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the screen-reader room relies on of Qt's accessibility beyond its
// documentation.
#pragma once

#include <QtGlobal>

// Qt's announcement event came with Qt 6.8; Qt 6.4 has none, and the
// speaker takes its private path there.
#define ZELVAR_QT_ANNOUNCES (QT_VERSION >= QT_VERSION_CHECK(6, 8, 0))

// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Zelvar's images are XPM resources, read by Qt's own XPM reader alone.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QStringList>

// The image at path (":/calckey.xpm"); null when there is none. Qt's image
// reader, left to guess, first loads every image-format plug-in (JPEG, GIF,
// ICO...) to ask each whether it reads XPM: start-up time and memory spent
// on formats Zelvar never uses.
QPixmap ReadXpm(const QString& path);

// An icon holding each of the images that exist among paths.
QIcon XpmIcon(const QStringList& paths);

// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "images.h"

#include <QImageReader>

QPixmap ReadXpm(const QString& path)
{
    QImageReader reader(path, "xpm");
    // The format named above does not turn detection off by itself.
    reader.setAutoDetectImageFormat(false);
    // A failed read gives a null image and so a null pixmap, which XpmIcon skips.
    return QPixmap::fromImage(reader.read());
}

QIcon XpmIcon(const QStringList& paths)
{
    QIcon icon;
    for (const QString& path : paths)
        if (const QPixmap image = ReadXpm(path); !image.isNull())
            icon.addPixmap(image);
    return icon;
}

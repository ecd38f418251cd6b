// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "screen_fit.h"

#include <QSize>

#include <algorithm>

namespace screen_fit {

namespace {

// One axis: the start nearest to `start` that keeps [start, start + length)
// within [from, from + room), or `from` when the length exceeds the room.
int Nearest(int start, int length, int from, int room)
{
    if (length >= room)
        return from;
    return std::clamp(start, from, from + room - length);
}

} // namespace

QPoint Inside(const QRect& frame, const QRect& area)
{
    return {Nearest(frame.x(), frame.width(), area.x(), area.width()),
            Nearest(frame.y(), frame.height(), area.y(), area.height())};
}

QPoint Centred(const QSize& frame, const QRect& area)
{
    const QPoint centred(area.x() + (area.width() - frame.width()) / 2,
                         area.y() + (area.height() - frame.height()) / 2);
    return Inside(QRect(centred, frame), area);
}

} // namespace screen_fit

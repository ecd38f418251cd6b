// SPDX-FileCopyrightText: The Zelvar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where a window's frame goes so that the whole of it lies on the screen:
// the screen less its panels, as the window manager states it. Designed for
// the screens of 2002, a window may run past the edge of a small or scaled
// screen of today.
#pragma once

#include <QPoint>
#include <QRect>

namespace screen_fit {

// The top-left corner nearest to the frame's own that brings the whole
// frame inside the area, taken on each axis: the frame's own when it fits;
// the area's edge on an axis where the frame is larger than the area.
QPoint Inside(const QRect& frame, const QRect& area);

// The top-left corner of a frame of this size centred in the area, kept
// inside it.
QPoint Centred(const QSize& frame, const QRect& area);

} // namespace screen_fit

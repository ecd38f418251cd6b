#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Zelvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the README's pictures: the main window after a typical use, and the
# help window, under a virtual display of its own.
# With ZELVAR_SCALE=2 Qt draws everything at twice the size, as on a HiDPI
# screen, and the pictures are named main-window-scale2.png and so on.
#   bash tools/screenshots.sh [OUT_DIR]   (default: docs; ZELVAR= the program)
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
source "$ZELVAR_ROOT/tools/xserver.sh"

zelvar_install_missing xvfb xdotool imagemagick
out=${1:-"$ZELVAR_ROOT/docs"}
zelvar=${ZELVAR:-"$ZELVAR_ROOT/build/app/zelvar"}
scale=${ZELVAR_SCALE:-1}
suffix=""
[ "$scale" = 1 ] || suffix="-scale$scale"
mkdir -p "$out"

# Both stopped at the end by the PIDs we started them with.
zelvar_pid=""
trap '[ -z "$zelvar_pid" ] || kill "$zelvar_pid" 2>/dev/null || true; zelvar_stop_x' EXIT
zelvar_start_x -screen 0 $((1280 * scale))x$((800 * scale))x24
QT_SCALE_FACTOR=$scale "$zelvar" >/dev/null 2>&1 &
zelvar_pid=$!
sleep 1.5

# 100 francs paid with 200: convert the price, then ask for the change.
xdotool key Tab; xdotool type --delay 60 100; xdotool key Right
xdotool key Tab; xdotool type --delay 60 200; xdotool key Down
sleep 0.5
import -window root -crop $((589 * scale))x$((121 * scale))+$((480 * scale))+$((186 * scale)) \
    "$out/main-window$suffix.png"

xdotool key Tab Tab Tab Return   # from Total to the Help button
sleep 0.8
help=$(xdotool search --name '^Aide$' | head -1)
eval "$(xdotool getwindowgeometry --shell "$help")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$out/help-window$suffix.png"
echo "wrote $out/main-window$suffix.png and $out/help-window$suffix.png"

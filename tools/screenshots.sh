#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Zelvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Takes the README's pictures: the main window after a typical use, and the
# help window, under a virtual display of its own.
# With ZELVAR_SCALE=2 Qt draws everything at twice the size, as on a HiDPI
# screen, and the pictures are named main-window-scale2.png and so on.
#   bash tools/screenshots.sh [OUT_DIR]   (default: docs; ZELVAR= the program)
# shellcheck source=tools/setup.sh
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
# shellcheck source=tools/xserver.sh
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
work=$(mktemp -d)
trap '[ -z "$zelvar_pid" ] || kill "$zelvar_pid" 2>/dev/null || true; zelvar_stop_x; rm -rf "$work"' EXIT
zelvar_start_x -screen 0 $((1280 * scale))x$((800 * scale))x24
QT_SCALE_FACTOR=$scale "$zelvar" >/dev/null 2>&1 &
zelvar_pid=$!

# The first visible window titled so, within ten seconds.
window_titled() {
    timeout 10 xdotool search --sync --onlyvisible --name "$1" | head -n 1
}

# Waits, at most five seconds, until the window has the keyboard focus.
wait_focus() {
    local tries=0
    until [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; do
        ((++tries <= 50)) || { echo "screenshots: window $1 did not get the focus" >&2; exit 1; }
        sleep 0.1
    done
}

# Writes FILE from a part of the screen once that part differs from the
# picture BEFORE (when given) and then stays the same for a fifth of a
# second: the keys typed before have been handled and their repaints made.
# Gives up after ten seconds.
same_image() { cmp -s <(convert "$1" rgba:-) <(convert "$2" rgba:-); }
grab() {
    local geometry=$1 file=$2 before=${3:-} tries=0
    import -window root -crop "$geometry" "$file"
    until sleep 0.2 && import -window root -crop "$geometry" "$work/next.png" \
        && same_image "$file" "$work/next.png" && ! { [ -n "$before" ] && same_image "$before" "$file"; }; do
        ((++tries <= 50)) || { echo "screenshots: $file did not settle" >&2; exit 1; }
        mv "$work/next.png" "$file"
    done
}

main=$(window_titled '^Zelvar$')
[ -n "$main" ] || { echo "screenshots: no main window" >&2; exit 1; }
wait_focus "$main"
place=$((589 * scale))x$((121 * scale))+$((480 * scale))+$((186 * scale))
grab "$place" "$work/before.png"

# 100 francs paid with 200: convert the price, then ask for the change.
xdotool key Tab; xdotool type --delay 60 100; xdotool key Right
xdotool key Tab; xdotool type --delay 60 200; xdotool key Down
grab "$place" "$out/main-window$suffix.png" "$work/before.png"

xdotool key Tab Tab Tab Return   # from Total to the Help button
help=$(window_titled '^Aide$')
[ -n "$help" ] || { echo "screenshots: no help window" >&2; exit 1; }
wait_focus "$help"
eval "$(xdotool getwindowgeometry --shell "$help")"
grab "${WIDTH}x${HEIGHT}+${X}+${Y}" "$out/help-window$suffix.png"
echo "wrote $out/main-window$suffix.png and $out/help-window$suffix.png"

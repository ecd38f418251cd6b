#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Zelvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a window test on the screens of today that the designed places do
# not fit, and on a large one: each in a session of its own under the
# desktop the test session runs (ZELVAR_WM, set by tools/xserver.sh), as
# the screen is set when the session starts. Without such a session there
# is no desktop to repeat: the test reports itself skipped.
#
#   bash screen_sizes.sh XSERVER_SH TEST [ARGUMENTS...]
set -uo pipefail
xserver=$1
shift
if [ -z "${ZELVAR_WM:-}" ]; then
    echo "SKIP   : no desktop session of tools/xserver.sh (ZELVAR_WM) to start again at other sizes"
    exit 77
fi
# shellcheck source=tools/xserver.sh
source "$xserver"
wm=$ZELVAR_WM
trap zelvar_stop_x EXIT
trap 'exit 1' TERM INT

# A screen size, and the scale the program runs at there: a small laptop
# or virtual machine, an older one, and a 1920x1080 screen at 200 % (960
# by 540 logical pixels); last, one where every designed place fits.
screens=("1024x768 1" "800x600 1" "1920x1080 2" "1600x1200 1")
failed=()
for screen in "${screens[@]}"; do
    read -r size scale <<<"$screen"
    echo "== $size at scale $scale under $wm"
    ZELVAR_SCREEN=$size zelvar_x_run "$wm" - env QT_SCALE_FACTOR="$scale" "$@" || failed+=("$size at scale $scale")
done
if ((${#failed[@]})); then
    echo "Failed on: ${failed[*]}" >&2
    exit 1
fi

#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Zelvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop as users have it: the window suites and the desktop suite
# (CTest label x11) of a test build, on an X server with a window manager
# and xcb, under each desktop named in turn, each in a session of its own
# (tools/xserver.sh). All of them run before a failure is reported, so that
# one run shows every desktop that fails. A run whose window manager itself
# ended is made again (zelvar_x_run). Says how long each desktop took.
#
#   bash tools/x_suites.sh BUILD_DIR WM...
#
# WM is one of tools/xserver.sh's ZELVAR_WINDOW_MANAGERS; what the runs need
# (the X server, the window managers, Orca) is installed when missing.
# shellcheck source=tools/setup.sh
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
# shellcheck source=tools/xserver.sh
source "$ZELVAR_ROOT/tools/xserver.sh"

build=$1
shift
# shellcheck disable=SC2046  # one package a word
zelvar_install_missing $(zelvar_x_suite_packages "$@")

trap zelvar_stop_x EXIT
failed_under=()
took=()
for wm in "$@"; do
    echo "Window and desktop suites under $wm"
    begun=$SECONDS
    zelvar_x_run "$wm" - env ZELVAR_REQUIRE_X=1 QT_QPA_PLATFORM=xcb \
        ctest --test-dir "$build" --output-on-failure --timeout 300 -L x11 || failed_under+=("$wm")
    took+=("$wm $((SECONDS - begun)) s")
done
timings=$(printf '%s, ' "${took[@]}")
echo "Window and desktop suites: ${timings%, };" \
    "$ZELVAR_X_RUNS_AGAIN runs made again because their window manager itself ended"
if ((${#failed_under[@]})); then
    echo "The window or desktop suites failed under: ${failed_under[*]}" >&2
    exit 1
fi

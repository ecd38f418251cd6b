# SPDX-FileCopyrightText: The Zelvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that need an X display of their own: a private Xvfb
# on a display number it picks itself (-displayfd), optionally with a window
# manager, both stopped later by the PIDs we got when starting them.
#
#   zelvar_start_x [--wm] [Xvfb options...]   exports DISPLAY
#   zelvar_stop_x                             stops what zelvar_start_x started

ZELVAR_XVFB_PID=""
ZELVAR_WM_PID=""

zelvar_start_x() {
    local wm=0
    if [ "${1:-}" = --wm ]; then
        wm=1
        shift
    fi
    (($#)) || set -- -screen 0 1280x1024x24
    local numberfile
    numberfile=$(mktemp)
    Xvfb -displayfd 3 -nolisten tcp "$@" 3>"$numberfile" >/dev/null 2>&1 &
    ZELVAR_XVFB_PID=$!
    local tries=0
    until [ -s "$numberfile" ]; do
        if ! kill -0 "$ZELVAR_XVFB_PID" 2>/dev/null || ((++tries > 100)); then
            rm -f "$numberfile"
            echo "xserver: Xvfb did not start" >&2
            return 1
        fi
        sleep 0.1
    done
    export DISPLAY=":$(tr -d '[:space:]' <"$numberfile")"
    rm -f "$numberfile"
    if ((wm)); then
        openbox --sm-disable >/dev/null 2>&1 &
        ZELVAR_WM_PID=$!
        # The window manager is ready once it owns the screen's WM selection.
        tries=0
        until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
            ((++tries > 100)) && { echo "xserver: openbox did not start" >&2; return 1; }
            sleep 0.1
        done
    fi
}

zelvar_stop_x() {
    local pid
    for pid in $ZELVAR_WM_PID $ZELVAR_XVFB_PID; do
        kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    done
    ZELVAR_WM_PID=""
    ZELVAR_XVFB_PID=""
    return 0
}

# SPDX-FileCopyrightText: The Zelvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by the scripts that need an X display of their own: a private Xvfb
# on a display number it picks itself (-displayfd), optionally with a window
# manager, all stopped later by the PIDs we got when starting them.
#
#   zelvar_start_x [--wm [NAME]] [Xvfb options...]   exports DISPLAY
#   zelvar_stop_x                                    stops what zelvar_start_x started
#
# NAME is one of ZELVAR_WINDOW_MANAGERS (openbox when left out): the window
# managers of the desktops our users run, compositing off where it can be.
# Each gets a session bus of its own, which GNOME's and KDE's need, and
# settings folders of its own; the programs under test see neither.

# shellcheck disable=SC2034  # for the scripts that source this one
ZELVAR_WINDOW_MANAGERS=(openbox xfwm4 metacity mutter kwin_x11)
# The Debian packages of each; KWin's frames are drawn by a plug-in of their
# own, Plasma's Breeze, which Plasma brings along.
declare -A ZELVAR_WM_PACKAGE=(
    [openbox]=openbox [xfwm4]=xfwm4 [metacity]=metacity [mutter]=mutter
    [kwin_x11]="kwin-x11 kwin-style-breeze"
)
ZELVAR_XVFB_PID=""
ZELVAR_WM_PID=""
ZELVAR_BUS_PID=""
ZELVAR_WM_HOME=""

# zelvar_wm_packages NAME...: the packages that run those window managers.
zelvar_wm_packages() {
    local name
    for name in "$@"; do
        echo "${ZELVAR_WM_PACKAGE[$name]:?unknown window manager $name}"
    done
    echo dbus
}

# Waits until a file has content: the line a process writes once ready.
zelvar_wait_for_line() {
    local file=$1 pid=$2 what=$3 tries=0
    until [ -s "$file" ]; do
        if ! kill -0 "$pid" 2>/dev/null || ((++tries > 100)); then
            echo "xserver: $what did not start" >&2
            return 1
        fi
        sleep 0.1
    done
}

zelvar_start_x() {
    local wm=""
    if [ "${1:-}" = --wm ]; then
        shift
        wm=openbox
        case "${1:-}" in
        openbox | xfwm4 | metacity | mutter | kwin_x11)
            wm=$1
            shift
            ;;
        esac
    fi
    (($#)) || set -- -screen 0 1280x1024x24
    local numberfile
    numberfile=$(mktemp)
    Xvfb -displayfd 3 -nolisten tcp "$@" 3>"$numberfile" >/dev/null 2>&1 &
    ZELVAR_XVFB_PID=$!
    zelvar_wait_for_line "$numberfile" "$ZELVAR_XVFB_PID" Xvfb || { rm -f "$numberfile"; return 1; }
    DISPLAY=":$(tr -d '[:space:]' <"$numberfile")"
    export DISPLAY
    rm -f "$numberfile"
    [ -n "$wm" ] || return 0

    local busfile bus
    busfile=$(mktemp)
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$busfile" >/dev/null 2>&1 &
    ZELVAR_BUS_PID=$!
    zelvar_wait_for_line "$busfile" "$ZELVAR_BUS_PID" "the session bus" || { rm -f "$busfile"; return 1; }
    bus=$(head -n 1 "$busfile")
    rm -f "$busfile"

    # Settings and state of its own, in a folder removed at the end: the
    # window manager's defaults, never the settings of the user running the
    # tests, nor those another run left. No accessibility bridge, no
    # settings daemon: nothing else gets started on its bus.
    ZELVAR_WM_HOME=$(mktemp -d)
    mkdir -m 700 "$ZELVAR_WM_HOME/config" "$ZELVAR_WM_HOME/cache" "$ZELVAR_WM_HOME/data" \
        "$ZELVAR_WM_HOME/runtime"
    local command
    case $wm in
    openbox) command=(openbox --sm-disable) ;;
    xfwm4) command=(xfwm4 --compositor=off --sm-client-disable) ;;
    metacity) command=(metacity --sm-disable --compositor=none) ;;
    # mutter composites always; it draws through Mesa's software renderer.
    mutter) command=(mutter --x11 --sm-disable) ;;
    kwin_x11) command=(env KWIN_COMPOSE=N kwin_x11) ;;
    esac
    DBUS_SESSION_BUS_ADDRESS=$bus XDG_CURRENT_DESKTOP="" XDG_CONFIG_HOME="$ZELVAR_WM_HOME/config" \
        XDG_CACHE_HOME="$ZELVAR_WM_HOME/cache" XDG_DATA_HOME="$ZELVAR_WM_HOME/data" \
        XDG_RUNTIME_DIR="$ZELVAR_WM_HOME/runtime" GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 \
        "${command[@]}" >"$ZELVAR_WM_HOME/log" 2>&1 &
    ZELVAR_WM_PID=$!
    # The window manager is ready once it has set up the check window that
    # tells clients which one runs, and named itself there.
    local tries=0 check
    until check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -o '0x[0-9a-f]*') \
        && xprop -id "$check" _NET_WM_NAME 2>/dev/null | grep -q '= "'; do
        if ! kill -0 "$ZELVAR_WM_PID" 2>/dev/null || ((++tries > 300)); then
            echo "xserver: $wm did not start; it said:" >&2
            tail -n 20 "$ZELVAR_WM_HOME/log" >&2
            return 1
        fi
        sleep 0.1
    done
    export ZELVAR_WM=$wm
}

zelvar_stop_x() {
    local pid
    # Whatever status each ends with (kwin_x11 ends with 15 when asked to):
    # stopping is no failure, even for a caller under set -e.
    for pid in $ZELVAR_WM_PID $ZELVAR_BUS_PID $ZELVAR_XVFB_PID; do
        if kill "$pid" 2>/dev/null; then
            wait "$pid" 2>/dev/null || true
        fi
    done
    ZELVAR_WM_PID=""
    ZELVAR_BUS_PID=""
    ZELVAR_XVFB_PID=""
    if [ -n "$ZELVAR_WM_HOME" ]; then
        rm -rf "$ZELVAR_WM_HOME"
        ZELVAR_WM_HOME=""
    fi
    return 0
}

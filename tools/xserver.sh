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
# A folder of the session's own, removed at the end: what the X server and
# the window manager said (xvfb.log, wm.log), and the window manager's
# settings and state.
ZELVAR_X_HOME=""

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

# Waits until a command succeeds, while the process that should make it
# succeed runs; at most a minute, as a busy machine may need.
zelvar_wait_until() {
    local pid=$1 tries=0
    shift
    until "$@" >/dev/null 2>&1; do
        if ! kill -0 "$pid" 2>/dev/null || ((++tries > 600)); then
            return 1
        fi
        sleep 0.1
    done
}

# The window manager has set up the check window that tells clients which
# one runs, and named itself there.
zelvar_wm_named() {
    local check
    check=$(xprop -root _NET_SUPPORTING_WM_CHECK | grep -o '0x[0-9a-f]*') \
        && xprop -id "$check" _NET_WM_NAME | grep -q '= "'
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
    ZELVAR_X_HOME=$(mktemp -d)
    local home=$ZELVAR_X_HOME
    # -noreset: a server that resets when its last client leaves refuses
    # connections for that moment, as a window manager's first one.
    Xvfb -displayfd 3 -nolisten tcp -noreset "$@" 3>"$home/display" >"$home/xvfb.log" 2>&1 &
    ZELVAR_XVFB_PID=$!
    zelvar_wait_for_line "$home/display" "$ZELVAR_XVFB_PID" Xvfb || return 1
    DISPLAY=":$(tr -d '[:space:]' <"$home/display")"
    export DISPLAY
    if ! zelvar_wait_until "$ZELVAR_XVFB_PID" xprop -root; then
        echo "xserver: Xvfb on $DISPLAY does not answer; it said:" >&2
        tail -n 20 "$home/xvfb.log" >&2
        return 1
    fi
    [ -n "$wm" ] || return 0

    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$home/bus" >/dev/null 2>&1 &
    ZELVAR_BUS_PID=$!
    zelvar_wait_for_line "$home/bus" "$ZELVAR_BUS_PID" "the session bus" || return 1

    # The window manager's defaults, never the settings of the user running
    # the tests, nor those another run left. No accessibility bridge, no
    # settings daemon: nothing else gets started on its bus.
    mkdir -m 700 "$home/config" "$home/cache" "$home/data" "$home/runtime"
    local command
    case $wm in
    openbox) command=(openbox --sm-disable) ;;
    xfwm4) command=(xfwm4 --compositor=off --sm-client-disable) ;;
    metacity) command=(metacity --sm-disable --compositor=none) ;;
    # mutter composites always; it draws through Mesa's software renderer.
    mutter) command=(mutter --x11 --sm-disable) ;;
    kwin_x11) command=(env KWIN_COMPOSE=N kwin_x11) ;;
    esac
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$home/bus") XDG_CURRENT_DESKTOP="" \
        XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" XDG_DATA_HOME="$home/data" \
        XDG_RUNTIME_DIR="$home/runtime" GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 \
        "${command[@]}" >"$home/wm.log" 2>&1 &
    ZELVAR_WM_PID=$!
    if ! zelvar_wait_until "$ZELVAR_WM_PID" zelvar_wm_named; then
        echo "xserver: $wm did not start on $DISPLAY; it said:" >&2
        tail -n 20 "$home/wm.log" >&2
        return 1
    fi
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
    if [ -n "$ZELVAR_X_HOME" ]; then
        rm -rf "$ZELVAR_X_HOME"
        ZELVAR_X_HOME=""
    fi
    return 0
}

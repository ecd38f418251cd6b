#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Zelvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The desktop as users have it: the window suites and the desktop suite
# (CTest label x11) of a test build, on an X server with a window manager
# and xcb, under each desktop named, each in a session of its own
# (tools/xserver.sh). All of them run before a failure is reported, so that
# one run shows every desktop that fails. A run whose window manager itself
# ended is made again (zelvar_x_run). Says how long each desktop took.
#
#   bash tools/x_suites.sh BUILD_DIR WM...
#
# WM is one of tools/xserver.sh's ZELVAR_WINDOW_MANAGERS; what the runs need
# (the X server, the window managers, Orca) is installed when missing. With
# ZELVAR_X_TIMES set, the desktops' times are also written to that file, for
# tools/test.sh's summary.
#
# The suites mostly wait: for a window manager, for Orca, for a time-out
# that proves nothing happens. So ZELVAR_X_SESSIONS desktops run side by
# side (twice the cores by default, about the load the suites are proven
# under with tools/stress_x.sh's busy cores). Where we may (as root), each
# runs in a network and mount namespace of its own, so that nothing named
# by a display number is shared: the abstract unix sockets, where the X
# servers and the session buses listen, are per network namespace; the X
# sockets' folder /tmp/.X11-unix, the AT-SPI buses' folder ~/.cache/at-spi
# (the bus of display N is bus_N there) and the X servers' compiled
# keymaps' folder /var/lib/xkb (server-N.xkm) are mounted afresh for the
# session. Xvfb -displayfd picks its number by the abstract sockets alone,
# so every session may take :0; mutter's and KWin's Xwayland also look at
# the lock files in /tmp, which stay shared, and may take another. No client reaches another session's server, nor one of the
# machine's, nor, from the Debian 13 root (which shares this machine's
# network), one outside it. Each desktop's output is kept in a log of its
# own and printed whole, in the order the desktops are named, once it has
# ended.
# shellcheck source=tools/setup.sh
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
# shellcheck source=tools/xserver.sh
source "$ZELVAR_ROOT/tools/xserver.sh"

# One desktop, started below in namespaces of its own (ZELVAR_X_OWN_NAMESPACES
# set) or not: bash tools/x_suites.sh --session BUILD_DIR WM. CTest's own
# records (Testing/) go to a folder of the session's, which points CTest at
# the build, so that sessions side by side share no file. The count of runs
# made again is written to file descriptor 3.
if [ "${1:-}" = --session ]; then
    build=$2 wm=$3
    if [ -n "${ZELVAR_X_OWN_NAMESPACES:-}" ]; then
        ip link set lo up
        mkdir -m 1777 /tmp/.X11-unix 2>/dev/null || [ -d /tmp/.X11-unix ]
        mount -t tmpfs -o mode=1777 tmpfs /tmp/.X11-unix
        mkdir -p "$HOME/.cache/at-spi"
        mount -t tmpfs -o mode=700 tmpfs "$HOME/.cache/at-spi"
        # Where an X server writes the keymap it compiles at start, named
        # by its display number: two servers on :0 starting at once would
        # take or delete each other's, and one then ends with "Failed to
        # activate virtual core keyboard".
        mkdir -p /var/lib/xkb
        mount -t tmpfs -o mode=755 tmpfs /var/lib/xkb
    fi
    unset ZELVAR_X_OWN_NAMESPACES
    records=$(mktemp -d)
    printf 'subdirs("%s")\n' "$build" >"$records/CTestTestfile.cmake"
    trap 'zelvar_stop_x; rm -rf "$records"' EXIT
    status=0
    zelvar_x_run "$wm" - env ZELVAR_REQUIRE_X=1 QT_QPA_PLATFORM=xcb \
        ctest --test-dir "$records" --output-on-failure --timeout 300 -L x11 || status=$?
    echo "$ZELVAR_X_RUNS_AGAIN" >&3
    exit "$status"
fi

build=$(realpath "$1")
shift
# shellcheck disable=SC2046  # one package a word
zelvar_install_missing $(zelvar_x_suite_packages "$@")

ZELVAR_X_SESSIONS=${ZELVAR_X_SESSIONS:-$((2 * $(nproc)))}
[[ $ZELVAR_X_SESSIONS =~ ^[1-9][0-9]*$ ]] || { echo "ZELVAR_X_SESSIONS: a count of sessions, not '$ZELVAR_X_SESSIONS'" >&2; exit 2; }
# The mounts made private, so that a session's mounts reach no other one. In
# a chroot (the Debian 13 root) unshare cannot change the propagation of a
# root that is no mount point: there it is kept when nothing is shared.
own_namespaces=(env ZELVAR_X_OWN_NAMESPACES=1 unshare --net --mount --propagation)
if unshare --net --mount --propagation private true 2>/dev/null; then
    own_namespaces+=(private)
elif ! grep -q ' shared:' /proc/self/mountinfo && unshare --net --mount --propagation unchanged true 2>/dev/null; then
    own_namespaces+=(unchanged)
else
    own_namespaces=()
    echo "The sessions share this machine's network and folders (unshare --net --mount is refused)"
fi

folders=$(mktemp -d)
# Index in "$@" of each desktop running, by the PID of its session, which
# leads a process group of its own (setsid does not fork here).
declare -A running=()
begun=() took=() status=()
stop_sessions() {
    local pid
    for pid in "${!running[@]}"; do
        kill -TERM -- "-$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$folders"
}
trap stop_sessions EXIT

desktops=("$@")
next=0 shown=0 again=0
failed_under=()
while ((shown < ${#desktops[@]})); do
    while ((next < ${#desktops[@]} && ${#running[@]} < ZELVAR_X_SESSIONS)); do
        mkdir "$folders/$next"
        setsid "${own_namespaces[@]}" bash "$ZELVAR_ROOT/tools/x_suites.sh" --session \
            "$build" "${desktops[next]}" >"$folders/$next/log" 2>&1 3>"$folders/$next/again" </dev/null &
        running[$!]=$next
        begun[next]=$SECONDS
        next=$((next + 1))
    done
    ended=0 pid=""
    wait -n -p pid "${!running[@]}" || ended=$?
    i=${running[$pid]}
    unset "running[$pid]"
    status[i]=$ended
    took[i]=$((SECONDS - begun[i]))
    # The desktops ended so far, in their order.
    while ((shown < next)) && [ -n "${status[shown]:-}" ]; do
        wm=${desktops[shown]}
        echo "Window and desktop suites under $wm"
        cat "$folders/$shown/log"
        ((status[shown] == 0)) || failed_under+=("$wm")
        made_again=$(<"$folders/$shown/again")
        again=$((again + ${made_again:-0}))
        shown=$((shown + 1))
    done
done
timings=""
for i in "${!desktops[@]}"; do
    timings+="${timings:+, }${desktops[i]} ${took[i]} s"
done
echo "Window and desktop suites ($ZELVAR_X_SESSIONS at a time): $timings;" \
    "$again runs made again because their window manager itself ended"
[ -z "${ZELVAR_X_TIMES:-}" ] || echo "$timings" >"$ZELVAR_X_TIMES"
if ((${#failed_under[@]})); then
    echo "The window or desktop suites failed under: ${failed_under[*]}" >&2
    exit 1
fi

# SPDX-FileCopyrightText: The Zelvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by the scripts that need an X display of their own: a private Xvfb
# on a display number it picks itself (-displayfd), optionally with a window
# manager; or a Wayland compositor of GNOME or KDE, headless, with the
# Xwayland it starts itself. All are stopped later by the PIDs we got when
# starting them.
#
#   zelvar_start_x [--wm [NAME]] [Xvfb options...]   exports DISPLAY
#   zelvar_stop_x                                    stops what zelvar_start_x started
#   zelvar_x_run NAME LOG COMMAND...                 COMMAND on a fresh session
#
# NAME is one of ZELVAR_WINDOW_MANAGERS (openbox when --wm is given bare or
# followed by an Xvfb option; any other name is refused): the window
# managers of the desktops our users run, compositing off where it can be,
# and the two Wayland sessions, mutter-wayland (GNOME) and kwin-wayland
# (KDE Plasma), where X programs run in Xwayland. Each gets a session bus of
# its own, which GNOME's and KDE's need, and settings folders of its own;
# the programs under test see neither (GNOME 48's screen reader is given
# the bus, ZELVAR_SESSION_BUS). With a window manager the session's
# environment is exported as a desktop gives it to the programs it starts:
# DISPLAY, XAUTHORITY where the X server asks for it, XDG_SESSION_TYPE, and
# in a Wayland session WAYLAND_DISPLAY (as a full path to the socket, so
# that no XDG_RUNTIME_DIR is needed to find it) and XDG_CURRENT_DESKTOP;
# zelvar_stop_x gives back the values they had before. The screen is
# ZELVAR_SCREEN pixels (WIDTHxHEIGHT), 1280x1024 when it is not set: the X
# server's or the compositor's virtual monitor.

# shellcheck disable=SC2034  # for the scripts that source this one
ZELVAR_WINDOW_MANAGERS=(openbox xfwm4 metacity mutter kwin_x11 mutter-wayland kwin-wayland)
# The Debian packages of each; KWin's frames are drawn by a plug-in of their
# own, Plasma's Breeze, which Plasma brings along. GNOME's Wayland session
# sets its bus's activation environment with dbus-bin's tools.
declare -A ZELVAR_WM_PACKAGE=(
    [openbox]=openbox [xfwm4]=xfwm4 [metacity]=metacity [mutter]=mutter
    [kwin_x11]="kwin-x11 kwin-style-breeze"
    [mutter-wayland]="mutter xwayland dbus-bin"
    [kwin-wayland]="kwin-wayland kwin-style-breeze xwayland"
)
# What the Plasma sessions start beside KWin, as Debian's packages start
# them (plasma-workspace's systemd units and plasma_session, kwin's
# kwin_wayland_wrapper), for what the programs there depend on:
# - Global shortcuts (Alt+F4 among them). Plasma 5.27 (Debian 12): on X11
#   kglobalaccel5 is started by D-Bus itself when KWin first registers one
#   (org.kde.kglobalaccel.service), so nothing is started for it. Plasma
#   6.3 (Debian 13): kglobalacceld has no D-Bus service file; the session
#   starts it (plasma-kglobalaccel.service, wanted by
#   plasma-workspace.target; /etc/xdg/autostart/kglobalacceld.desktop
#   without systemd), and without it kwin_x11 closes nothing on Alt+F4.
#   It is started here before KWin, and waited for on the bus, so that
#   KWin's shortcuts are registered as soon as KWin runs. On Wayland, both
#   releases, kwin_wayland runs the shortcuts daemon in its own process
#   (it links libKGlobalAccelD).
# - The X display of the Wayland session. Plasma starts KWin through
#   kwin_wayland_wrapper --xwayland (plasma-kwin_wayland.service), which
#   owns the Wayland and X sockets and hands them to kwin_wayland, so that
#   the display is known before KWin runs. Plasma 6.3's wrapper also gives
#   DISPLAY, XAUTHORITY and WAYLAND_DISPLAY to D-Bus's activation
#   environment before it starts kwin_wayland; that matters there since
#   kwin_wayland 6.3 runs /etc/xdg/Xwayland-session.d once Xwayland is up,
#   where at-spi2-core's script asks the session bus for the accessibility
#   bus (D-Bus starts it then, with the activation environment: without a
#   display its registry, which opens the X display, ends at once) and
#   names it on the root window (AT_SPI_BUS), the bus every program and
#   screen reader of the session then takes. Plasma 5.27's wrapper only
#   owns the sockets, and its KWin runs no such scripts: the accessibility
#   bus starts when a program first asks for it.
# - The Wayland session's environment, before KWin, on both releases: startplasma
#   gives D-Bus its own, the session's runtime folder with it, which is
#   where the accessibility bus D-Bus starts for the session puts its
#   socket (zelvar_session_activation_environment).
ZELVAR_XVFB_PID=""
ZELVAR_WM_PID=""
# Plasma 6's global shortcuts daemon, on X11 (above).
ZELVAR_SHORTCUTS_PID=""
ZELVAR_BUS_PID=""
# The process group of the command zelvar_x_run runs in the session.
ZELVAR_RUN_PID=""
# A folder of the session's own, removed at the end: what the X server and
# the window manager said (xvfb.log, wm.log), and the window manager's
# settings and state.
ZELVAR_X_HOME=""
# The caller's values of the variables a session exports, given back when it
# stops: "+VALUE", or "-" for a variable that was not set.
declare -A ZELVAR_SAVED_ENVIRONMENT=()
# How many runs zelvar_x_run made again, their window manager having ended.
ZELVAR_X_RUNS_AGAIN=0

# The session's screen size, WIDTHxHEIGHT.
zelvar_screen() {
    local size=${ZELVAR_SCREEN:-1280x1024}
    if ! [[ $size =~ ^[1-9][0-9]*x[1-9][0-9]*$ ]]; then
        echo "xserver: ZELVAR_SCREEN is '$size', not WIDTHxHEIGHT" >&2
        return 1
    fi
    echo "$size"
}

# zelvar_known_wm NAME: true for a name of ZELVAR_WINDOW_MANAGERS; for any
# other, says which names there are.
zelvar_known_wm() {
    case " ${ZELVAR_WINDOW_MANAGERS[*]} " in
    *" ${1:-} "*) return 0 ;;
    esac
    echo "xserver: unknown window manager '${1:-}'; one of: ${ZELVAR_WINDOW_MANAGERS[*]}" >&2
    return 1
}

# zelvar_wm_packages NAME...: the packages that run those window managers,
# with the session bus and xset, and ip, which brings up the loopback of a
# session's network namespace (zelvar_in_own_network).
zelvar_wm_packages() {
    local name
    for name in "$@"; do
        zelvar_known_wm "$name" || return 1
        echo "${ZELVAR_WM_PACKAGE[$name]}"
        # Plasma 6's global shortcuts daemon, which its X11 session starts
        # (above), is a package of its own that KWin only recommends;
        # Debian 12 has none.
        if [ "$name" = kwin_x11 ] && (($(zelvar_packages_release) >= 13)); then
            echo kglobalacceld
        fi
    done
    echo dbus x11-xserver-utils iproute2
}

# The Debian release the packages are for: this machine's, or the one
# ZELVAR_PACKAGES_FOR names (tools/debian13.sh, for its root).
zelvar_packages_release() {
    echo "${ZELVAR_PACKAGES_FOR:-$(sed -n 's/^VERSION_ID="*\([0-9]*\).*/\1/p' /etc/os-release)}"
}

# zelvar_x_suite_packages NAME...: the packages the window and desktop
# suites need under those window managers: the X server and its tools, and
# the screen reader the suites read the program with, Orca, which brings
# pyatspi and the AT-SPI bus launcher (at-spi2-core) with it.
zelvar_x_suite_packages() {
    echo xvfb xdotool x11-utils orca at-spi2-core python3-pyatspi
    zelvar_wm_packages "$@"
}

# zelvar_x_failed WHAT [LOG]: says on stderr what did not happen, with the
# end of LOG, what the process concerned said.
zelvar_x_failed() {
    echo "xserver: $1${2:+; it said:}" >&2
    [ -z "${2:-}" ] || tail -n 20 "$2" >&2
}

# zelvar_wait_for_line FILE PID WHAT [LOG]: waits until FILE has content,
# the line the process PID writes once ready; if it ends first or takes
# over 10 s, says so, with the end of LOG.
zelvar_wait_for_line() {
    local file=$1 pid=$2 what=$3 log=${4:-} tries=0
    until [ -s "$file" ]; do
        if ! kill -0 "$pid" 2>/dev/null || ((++tries > 100)); then
            zelvar_x_failed "$what did not start" "$log"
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

# zelvar_export_session NAME VALUE: exports NAME=VALUE for the session, or
# unsets NAME when VALUE is empty; the caller's value is kept for later.
zelvar_export_session() {
    local name=$1 value=$2
    if [ -z "${ZELVAR_SAVED_ENVIRONMENT[$name]+kept}" ]; then
        if [ -n "${!name+set}" ]; then
            ZELVAR_SAVED_ENVIRONMENT[$name]=+${!name}
        else
            ZELVAR_SAVED_ENVIRONMENT[$name]=-
        fi
    fi
    if [ -n "$value" ]; then
        export "$name=$value"
    else
        unset "$name"
    fi
}

zelvar_restore_environment() {
    local name saved
    for name in "${!ZELVAR_SAVED_ENVIRONMENT[@]}"; do
        saved=${ZELVAR_SAVED_ENVIRONMENT[$name]}
        if [ "$saved" = - ]; then
            unset "$name"
        else
            export "$name=${saved#+}"
        fi
    done
    ZELVAR_SAVED_ENVIRONMENT=()
}

# A session bus of the session's own, and its settings and state folders.
zelvar_start_bus() {
    local home=$ZELVAR_X_HOME
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$home/bus" >/dev/null 2>&1 &
    ZELVAR_BUS_PID=$!
    zelvar_wait_for_line "$home/bus" "$ZELVAR_BUS_PID" "the session bus" || return 1
    mkdir -m 700 "$home/config" "$home/cache" "$home/data" "$home/runtime"
}

# zelvar_start_wm COMMAND...: starts the window manager or compositor on the
# session's bus, with the session's folders. Its defaults, never the
# settings of the user running the tests, nor those another run left. No
# accessibility bridge, no settings daemon: nothing else gets started on
# its bus but what the desktop's session starts (above), and for GNOME 48's
# screen reader the AT-SPI bus it asks for.
zelvar_start_wm() {
    local home=$ZELVAR_X_HOME
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$home/bus") XDG_CURRENT_DESKTOP="" \
        XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" XDG_DATA_HOME="$home/data" \
        XDG_RUNTIME_DIR="$home/runtime" GSETTINGS_BACKEND=${ZELVAR_GSETTINGS_BACKEND:-memory} NO_AT_BRIDGE=1 \
        "$@" >"$home/${ZELVAR_WM_LOG:-wm.log}" 2>&1 &
    ZELVAR_WM_PID=$!
}

# The session's folders and desktop in D-Bus's activation environment, as
# startplasma gives its own environment (dbus-update-activation-environment
# --all) before it starts KWin: what D-Bus starts for the session, its
# accessibility bus among them, runs in the session's runtime folder.
# Without it the bus launcher falls back to ~/.cache/at-spi/bus_DISPLAY,
# the very socket the tests' own launcher takes on the same display, and
# the bus named on the root window is then another's.
zelvar_session_activation_environment() {
    local home=$ZELVAR_X_HOME
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$home/bus") dbus-update-activation-environment \
        XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" XDG_DATA_HOME="$home/data" \
        XDG_RUNTIME_DIR="$home/runtime" GSETTINGS_BACKEND=memory XDG_SESSION_TYPE="$1" XDG_CURRENT_DESKTOP=KDE
}

# An X window manager on a private Xvfb.
zelvar_start_x11_session() {
    local wm=$1 home=$ZELVAR_X_HOME
    shift
    # -noreset: a server that resets when its last client leaves refuses
    # connections for that moment, as a window manager's first one.
    Xvfb -displayfd 3 -nolisten tcp -noreset "$@" 3>"$home/display" >"$home/xvfb.log" 2>&1 &
    ZELVAR_XVFB_PID=$!
    zelvar_wait_for_line "$home/display" "$ZELVAR_XVFB_PID" Xvfb "$home/xvfb.log" || return 1
    zelvar_export_session DISPLAY ":$(tr -d '[:space:]' <"$home/display")"
    if ! zelvar_wait_until "$ZELVAR_XVFB_PID" xprop -root; then
        zelvar_x_failed "Xvfb on $DISPLAY does not answer" "$home/xvfb.log"
        return 1
    fi
    [ -n "$wm" ] || return 0

    zelvar_export_session XAUTHORITY ""
    zelvar_export_session WAYLAND_DISPLAY ""
    zelvar_export_session XDG_SESSION_TYPE x11
    zelvar_start_bus || return 1
    local command
    case $wm in
    openbox) command=(openbox --sm-disable) ;;
    xfwm4) command=(xfwm4 --compositor=off --sm-client-disable) ;;
    metacity) command=(metacity --sm-disable --compositor=none) ;;
    # mutter composites always; it draws through Mesa's software renderer.
    mutter) command=(mutter --x11 --sm-disable) ;;
    kwin_x11)
        zelvar_start_plasma_shortcuts || return 1
        command=(env KWIN_COMPOSE=N kwin_x11)
        ;;
    esac
    zelvar_start_wm "${command[@]}"
}

# Plasma 6's global shortcuts daemon, where it is installed (not on Plasma
# 5.27, whose kglobalaccel5 D-Bus starts), on the session's bus and X
# display, once it owns its name there.
zelvar_start_plasma_shortcuts() {
    local home=$ZELVAR_X_HOME daemon
    daemon=$(compgen -G "/usr/lib/*/libexec/kglobalacceld") || return 0
    daemon=${daemon%%$'\n'*}
    ZELVAR_WM_LOG=shortcuts.log zelvar_start_wm "$daemon"
    ZELVAR_SHORTCUTS_PID=$ZELVAR_WM_PID
    ZELVAR_WM_PID=""
    if ! zelvar_wait_until "$ZELVAR_SHORTCUTS_PID" dbus-send --bus="$(head -n 1 "$home/bus")" \
        --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.GetNameOwner string:org.kde.kglobalaccel; then
        zelvar_x_failed "kglobalacceld did not start" "$home/shortcuts.log"
        return 1
    fi
}

# The X display of a Wayland session, once its compositor has started
# Xwayland: mutter names it in what it says, and keeps the Xauthority file
# in the runtime folder; kwin_wayland gives it to the programs it starts,
# here the one that writes it down (session.env).
zelvar_wayland_display_known() {
    local home=$ZELVAR_X_HOME
    case $1 in
    mutter-wayland)
        grep -q 'Using public X11 display :[0-9]' "$home/wm.log" \
            && compgen -G "$home/runtime/.mutter-Xwaylandauth.*" ;;
    kwin-wayland) [ -s "$home/session.env" ] ;;
    esac
}

# A Wayland compositor, headless, on a virtual monitor of the session's
# screen size, with its Xwayland. Num Lock is the compositor's own, which
# Xwayland follows: it is set on in the compositor's keyboard settings, as
# a user of the numeric keypad has it.
zelvar_start_wayland_session() {
    local wm=$1 home=$ZELVAR_X_HOME size
    size=$(zelvar_screen) || return 1
    zelvar_start_bus || return 1
    case $wm in
    mutter-wayland)
        # GNOME's keyboard settings, in a settings file of the session's own.
        # mutter applies them to the keyboards it has; headless it has none,
        # and Xwayland keeps a Num Lock of its own, off.
        mkdir -p "$home/config/glib-2.0/settings"
        printf '%s\n' '[org/gnome/desktop/peripherals/keyboard]' \
            'numlock-state=true' 'remember-numlock-state=true' >"$home/config/glib-2.0/settings/keyfile"
        ZELVAR_GSETTINGS_BACKEND=keyfile zelvar_start_wm \
            mutter --wayland --headless --virtual-monitor "$size" --sm-disable
        ;;
    kwin-wayland)
        # Installed with file capabilities, which a container refuses to
        # execute: a plain copy runs, which the wrapper finds first on its
        # PATH. It starts the program named after its options inside the
        # session, once Xwayland is up.
        mkdir "$home/bin"
        cp "$(command -v kwin_wayland)" "$home/bin/kwin_wayland"
        cat >"$home/bin/tell-session" <<'TELL'
#!/bin/sh
session=${0%/bin/*}/session.env
printf '%s\n%s\n' "$DISPLAY" "$XAUTHORITY" >"$session.new" && mv "$session.new" "$session"
TELL
        chmod +x "$home/bin/tell-session"
        printf '%s\n' '[Keyboard]' 'NumLock=0' >"$home/config/kcminputrc"
        zelvar_session_activation_environment wayland || return 1
        PATH=$home/bin:$PATH zelvar_start_wm kwin_wayland_wrapper --xwayland \
            --virtual --width "${size%x*}" --height "${size#*x}" "$home/bin/tell-session"
        ;;
    esac
    if ! zelvar_wait_until "$ZELVAR_WM_PID" zelvar_wayland_display_known "$wm"; then
        zelvar_x_failed "$wm did not start Xwayland" "$home/wm.log"
        return 1
    fi
    local display authority desktop
    case $wm in
    mutter-wayland)
        desktop=GNOME
        display=$(grep -o 'Using public X11 display :[0-9]*' "$home/wm.log" | head -n 1 | grep -o ':[0-9]*')
        authority=$(compgen -G "$home/runtime/.mutter-Xwaylandauth.*" | head -n 1)
        ;;
    kwin-wayland)
        desktop=KDE
        display=$(sed -n 1p "$home/session.env")
        authority=$(sed -n 2p "$home/session.env")
        ;;
    esac
    zelvar_export_session DISPLAY "$display"
    zelvar_export_session XAUTHORITY "$authority"
    zelvar_export_session WAYLAND_DISPLAY "$home/runtime/wayland-0"
    zelvar_export_session XDG_SESSION_TYPE wayland
    zelvar_export_session XDG_CURRENT_DESKTOP "$desktop"
    [ "$wm" = mutter-wayland ] || return 0
    # As gnome-session does once mutter tells it (its Setenv) the display of
    # the Xwayland it started, the session bus's activation environment gets
    # the session's, which that bus, started before Xwayland, had not: the
    # AT-SPI bus launcher and registry it starts on demand open the X
    # display (at-spi2-core 2.56 always).
    local bus
    bus=$(head -n 1 "$home/bus")
    DBUS_SESSION_BUS_ADDRESS=$bus dbus-update-activation-environment DISPLAY XAUTHORITY WAYLAND_DISPLAY \
        XDG_SESSION_TYPE XDG_CURRENT_DESKTOP >>"$home/wm.log" 2>&1 || return 1
    # Where GNOME 43 and 48 differ for a screen reader: the keys. GNOME 48's
    # mutter owns org.freedesktop.a11y.Manager on the session bus, whose
    # org.freedesktop.a11y.KeyboardMonitor reports the keys of mutter's own
    # keyboards to the owner of org.gnome.Orca.KeyboardMonitor; Orca 48,
    # through at-spi2-core 2.56's libatspi, takes them from there on Wayland
    # and no longer from X. So Orca runs on that bus, as in GNOME, and keys
    # for it go through mutter (keys typed into Xwayland through XTEST never
    # reach mutter): the bus is given to the screen reader's tests
    # (tests/desktop/screen_reader.h), not to the programs under test.
    # GNOME 43 (Debian 12) has no such interface; Orca 43 reads the keys
    # from the X server through the AT-SPI registry, and keeps a bus of the
    # test's own (on the session's, it followed the first program only).
    local release
    release=$(mutter --version | grep -o '[0-9][0-9]*' | head -n 1)
    ((release >= 48)) || return 0
    if ! zelvar_wait_until "$ZELVAR_WM_PID" zelvar_bus_has "$bus" org.freedesktop.a11y.Manager; then
        echo "xserver: mutter $release offers no org.freedesktop.a11y.Manager on its bus" >&2
        return 1
    fi
    zelvar_export_session ZELVAR_SESSION_BUS "$bus"
}

# zelvar_bus_has ADDRESS NAME: a connection to the bus at ADDRESS owns NAME.
zelvar_bus_has() {
    DBUS_SESSION_BUS_ADDRESS=$1 dbus-send --session --print-reply --dest=org.freedesktop.DBus \
        /org/freedesktop/DBus org.freedesktop.DBus.NameHasOwner "string:$2" | grep -q 'boolean true'
}

zelvar_start_x() {
    local wm=""
    if [ "${1:-}" = --wm ]; then
        shift
        wm=openbox
        # A word after --wm that is no Xvfb option (-name, +name) names the
        # window manager, and must be one of ours.
        if (($#)) && [[ $1 != [-+]* ]]; then
            zelvar_known_wm "$1" || return 1
            wm=$1
            shift
        fi
    fi
    if ! (($#)); then
        local size
        size=$(zelvar_screen) || return 1
        set -- -screen 0 "${size}x24"
    fi
    ZELVAR_X_HOME=$(mktemp -d)
    case $wm in
    *-wayland) zelvar_start_wayland_session "$wm" || return 1 ;;
    *) zelvar_start_x11_session "$wm" "$@" || return 1 ;;
    esac
    [ -n "$wm" ] || return 0
    if ! zelvar_wait_until "$ZELVAR_WM_PID" zelvar_wm_named; then
        zelvar_x_failed "$wm did not start on $DISPLAY" "$ZELVAR_X_HOME/wm.log"
        return 1
    fi
    # No key repeat: a test's key goes down and up through XTEST from
    # another process, and on a busy machine that process may be held off
    # the cores past the repeat delay, when the server would type the key
    # again.
    xset r off
    export ZELVAR_WM=$wm
}

zelvar_stop_x() {
    local pid
    # A command still running in the session (the caller stopped): its
    # process group first.
    if [ -n "$ZELVAR_RUN_PID" ] && kill -TERM -- "-$ZELVAR_RUN_PID" 2>/dev/null; then
        wait "$ZELVAR_RUN_PID" 2>/dev/null || true
    fi
    ZELVAR_RUN_PID=""
    # Whatever status each ends with (kwin_x11 ends with 15 when asked to):
    # stopping is no failure, even for a caller under set -e. A compositor
    # stops the Xwayland it started.
    for pid in $ZELVAR_WM_PID $ZELVAR_SHORTCUTS_PID $ZELVAR_BUS_PID $ZELVAR_XVFB_PID; do
        if kill "$pid" 2>/dev/null; then
            wait "$pid" 2>/dev/null || true
        fi
    done
    ZELVAR_WM_PID=""
    ZELVAR_SHORTCUTS_PID=""
    ZELVAR_BUS_PID=""
    ZELVAR_XVFB_PID=""
    zelvar_restore_environment
    if [ -n "$ZELVAR_X_HOME" ]; then
        rm -rf "$ZELVAR_X_HOME"
        ZELVAR_X_HOME=""
    fi
    return 0
}

# zelvar_logged LOG COMMAND...: COMMAND, its output added to the file LOG,
# or left on the standard output and error when LOG is -.
zelvar_logged() {
    local log=$1
    shift
    if [ "$log" = - ]; then
        "$@"
    else
        "$@" >>"$log" 2>&1
    fi
}

# Whether the window manager still runs, and what it said.
zelvar_wm_said() {
    if kill -0 "$ZELVAR_WM_PID" 2>/dev/null; then
        echo "$1 is still running; what it said:"
    else
        echo "$1 has ended; what it said:"
    fi
    cat "$ZELVAR_X_HOME/wm.log"
}

# How many times a run is made again at most when its window manager ended
# by itself during it: mutter and metacity, on a busy machine, now and then
# die on an X error of their own (a BadWindow their toolkit takes as fatal)
# while a test's windows come and go, which leaves the windows unmanaged.
ZELVAR_X_RERUNS=2

# zelvar_run_while_wm LOG COMMAND...: runs COMMAND, as zelvar_logged, in a
# process group of its own, stopped whole as soon as the window manager has
# ended: without a window manager every test left would only wait for its
# time-out. Returns COMMAND's status.
zelvar_run_while_wm() {
    local log=$1 status=0
    shift
    # Started in the background from a script, the command is no process
    # group leader: setsid makes it one without forking, so $! names the
    # group.
    if [ "$log" = - ]; then
        setsid "$@" &
    else
        setsid "$@" >>"$log" 2>&1 &
    fi
    ZELVAR_RUN_PID=$!
    while kill -0 "$ZELVAR_RUN_PID" 2>/dev/null; do
        if ! kill -0 "$ZELVAR_WM_PID" 2>/dev/null; then
            kill -TERM -- "-$ZELVAR_RUN_PID" 2>/dev/null
            break
        fi
        sleep 1
    done
    wait "$ZELVAR_RUN_PID" || status=$?
    ZELVAR_RUN_PID=""
    return "$status"
}

# zelvar_x_run NAME LOG COMMAND...: starts a session under the window
# manager NAME, runs COMMAND there, stops the session. A run that fails
# after the window manager itself ended is said and made again on a fresh
# session, ZELVAR_X_RERUNS times at most (counted in ZELVAR_X_RUNS_AGAIN);
# a failure with the window manager still running counts at once. What
# COMMAND says goes to the file LOG (to the standard output when LOG is -),
# and after a failure what the window manager said too. Returns COMMAND's
# status.
zelvar_x_run() {
    local wm=$1 log=$2 attempt status
    shift 2
    for ((attempt = 0; ; ++attempt)); do
        status=0
        [ "$log" = - ] || : >"$log"
        if ! zelvar_logged "$log" zelvar_start_x --wm "$wm"; then
            zelvar_logged "$log" echo "The X server or $wm did not start."
            zelvar_stop_x
            return 1
        fi
        zelvar_run_while_wm "$log" "$@" || status=$?
        if ((status == 0)); then
            zelvar_stop_x
            return 0
        fi
        if kill -0 "$ZELVAR_WM_PID" 2>/dev/null || ((attempt == ZELVAR_X_RERUNS)); then
            zelvar_logged "$log" zelvar_wm_said "$wm"
            zelvar_stop_x
            return "$status"
        fi
        ZELVAR_X_RUNS_AGAIN=$((ZELVAR_X_RUNS_AGAIN + 1))
        echo "$wm ended by itself during the run, which is made again ($((attempt + 1)) of at most $ZELVAR_X_RERUNS); what it said:"
        cat "$ZELVAR_X_HOME/wm.log"
        zelvar_stop_x
    done
}

#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Zelvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the layers of platform/ and the sources' formatting, builds Zelvar with its tests and runs
# every one of them: headless (the offscreen platform), then the window
# suites again and the desktop suite on a private X server under each of
# five window managers (openbox, xfwm4, metacity, mutter, kwin_x11) and in
# the Xwayland of GNOME's and KDE's Wayland sessions (every desktop
# tools/xserver.sh knows), several side by side (tools/x_suites.sh); the
# headless tests again in the Release build;
# fuzzes the amount texts for a minute; the headless tests again built with
# the address and undefined-behaviour sanitizers (leaks checked at exit);
# the install and the Debian package; last, all of it that a Debian 13 user
# and Debian 13's build daemons meet, in a clean Debian 13 root
# (tools/debian13.sh), which is made while the Debian 12 legs build; there
# too under every desktop. Says how long each leg took, and each desktop on
# each release.
# shellcheck source=tools/setup.sh
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
# shellcheck source=tools/xserver.sh
source "$ZELVAR_ROOT/tools/xserver.sh"

took=()
# leg NAME COMMAND...: COMMAND, its time noted under NAME.
leg() {
    local name=$1
    shift
    echo "== $name"
    zelvar_timed "== $name" "$@"
    took+=("$name $ZELVAR_TOOK s")
}

# The Debian 13 root, made in the background: mmdebstrap and apt mostly
# wait for the network and the disk, while the cores build here. In a
# process group of its own (setsid does not fork here, so the PID we get
# names the group), stopped whole if this script ends first.
debian13="$ZELVAR_ROOT/build-debian13"
root_log="$ZELVAR_ROOT/build-debian13.log"
root_pid=""
stop_root() {
    [ -z "$root_pid" ] || kill -TERM -- "-$root_pid" 2>/dev/null || true
}
trap stop_root EXIT
zelvar_install_missing mmdebstrap
setsid bash "$ZELVAR_ROOT/tools/debian13.sh" root "$debian13" >"$root_log" 2>&1 &
root_pid=$!

# The legs on this machine are named for its release.
here="Debian $(zelvar_os_release VERSION_ID)"
build="$ZELVAR_ROOT/build-tests"
offscreen() {
    bash "$ZELVAR_ROOT/tools/layers.sh"
    # The sources are formatted as Debian 12's clang-format 14 formats them;
    # a later one formats some lines otherwise, so it checks nothing.
    if [[ $here == "Debian 12" ]]; then
        bash "$ZELVAR_ROOT/tools/format.sh" --check
    else
        echo "The formatting is checked on Debian 12 only, with its clang-format 14"
    fi
    zelvar_configure "$build" -DBUILD_TESTING=ON -DZELVAR_WERROR=ON
    cmake --build "$build" -j"$(nproc)"
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure --timeout 300 -LE x11
}
leg "$here: build, offscreen suites" offscreen

leg "$here: window and desktop suites" env ZELVAR_X_TIMES="$build/x_suites.times" \
    bash "$ZELVAR_ROOT/tools/x_suites.sh" "$build" "${ZELVAR_WINDOW_MANAGERS[@]}"

# The suites again in the Release build: some warnings show only with
# optimisation, and the optimiser may change what the code does.
release="$ZELVAR_ROOT/build-release"
release_build() {
    zelvar_configure "$release" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DZELVAR_WERROR=ON
    cmake --build "$release" -j"$(nproc)"
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$release" --output-on-failure --timeout 300 -LE x11
}
leg "$here: Release build" release_build

leg "$here: fuzzing" bash "$ZELVAR_ROOT/tools/fuzz.sh" 60

sanitized="$ZELVAR_ROOT/build-sanitize"
sanitized_build() {
    zelvar_configure "$sanitized" -DBUILD_TESTING=ON -DZELVAR_WERROR=ON -DZELVAR_SANITIZE=ON
    cmake --build "$sanitized" -j"$(nproc)"
    ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1 \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    QT_QPA_PLATFORM=offscreen ctest --test-dir "$sanitized" --output-on-failure --timeout 300 -LE x11
}
leg "$here: sanitizers" sanitized_build
leg "$here: install and package" bash "$ZELVAR_ROOT/tools/check_install.sh" "$build"

echo "== Debian 13: the root"
status=0
wait "$root_pid" || status=$?
root_pid=""
cat "$root_log"
((status == 0)) || { echo "The Debian 13 root could not be made" >&2; exit 1; }
took+=("Debian 13: the root $(sed -n 's/^debian13: making the root took \([0-9]* s\)$/\1/p' "$root_log") (beside the legs above)")
leg "Debian 13: package, suites, install" bash "$ZELVAR_ROOT/tools/debian13.sh" test "$debian13"

printf -v legs '%s; ' "${took[@]}"
echo "Each leg: ${legs%; }"
echo "Each desktop, $here: $(<"$build/x_suites.times")"
echo "Each desktop, Debian 13: $(<"$debian13/x_suites.times")"

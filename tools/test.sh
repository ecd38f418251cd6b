#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Zelvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the sources' formatting, builds Zelvar with its tests and runs
# every one of them: headless (the offscreen platform), then the window
# suites again and the desktop suite on a private X server under each of
# five window managers (openbox, xfwm4, metacity, mutter, kwin_x11) and in
# the Xwayland of GNOME's and KDE's Wayland sessions (every desktop
# tools/xserver.sh knows); the headless tests again in the Release build;
# fuzzes the amount texts for a minute; the headless tests again built with
# the address and undefined-behaviour sanitizers (leaks checked at exit);
# last, the install and the Debian package.
# shellcheck source=tools/setup.sh
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
# shellcheck source=tools/xserver.sh
source "$ZELVAR_ROOT/tools/xserver.sh"

# The screen reader the x11 suites read the program with, Orca, brings
# pyatspi and the AT-SPI bus launcher (at-spi2-core) with it.
# shellcheck disable=SC2046  # one package a word
zelvar_install_missing xvfb xdotool x11-utils orca at-spi2-core python3-pyatspi \
    $(zelvar_wm_packages "${ZELVAR_WINDOW_MANAGERS[@]}")
bash "$ZELVAR_ROOT/tools/format.sh" --check
build="$ZELVAR_ROOT/build-tests"
zelvar_configure "$build" -DBUILD_TESTING=ON -DZELVAR_WERROR=ON
cmake --build "$build" -j"$(nproc)"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure --timeout 300 -LE x11

# The desktop as users have it: an X server, a window manager, xcb; under
# each desktop in turn, each in a session of its own. All of them run before
# a failure stops the script, so that one run shows every one that fails. A
# run whose window manager itself ended is made again (zelvar_x_run).
trap zelvar_stop_x EXIT
failed_under=()
took=()
for wm in "${ZELVAR_WINDOW_MANAGERS[@]}"; do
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

# The suites again in the Release build: some warnings show only with
# optimisation, and the optimiser may change what the code does.
release="$ZELVAR_ROOT/build-release"
zelvar_configure "$release" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DZELVAR_WERROR=ON
cmake --build "$release" -j"$(nproc)"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$release" --output-on-failure --timeout 300 -LE x11

bash "$ZELVAR_ROOT/tools/fuzz.sh" 60

sanitized="$ZELVAR_ROOT/build-sanitize"
zelvar_configure "$sanitized" -DBUILD_TESTING=ON -DZELVAR_WERROR=ON -DZELVAR_SANITIZE=ON
cmake --build "$sanitized" -j"$(nproc)"
ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
QT_QPA_PLATFORM=offscreen ctest --test-dir "$sanitized" --output-on-failure --timeout 300 -LE x11
bash "$ZELVAR_ROOT/tools/check_install.sh" "$build"

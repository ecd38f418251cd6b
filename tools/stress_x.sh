#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Zelvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the window suites and the desktop suite (CTest label x11) N times in
# a row under one window manager, each run in a fresh session of its own,
# while every core is kept busy: a wait that holds only on an idle machine
# shows here. Stops at the first failing run and keeps its output. A run in
# which the window manager itself ended is said and made again on a fresh
# session, as tools/test.sh does (zelvar_x_run).
#
#   bash tools/stress_x.sh [--idle] WM N [BUILD_DIR [CTEST_OPTIONS...]]
#
# WM is one of tools/xserver.sh's ZELVAR_WINDOW_MANAGERS; BUILD_DIR is the
# test build (build-tests by default), configured and built when missing.
# --idle leaves the cores alone, for a comparison. CTEST_OPTIONS narrow the
# runs, as "-R tst_lifecycle" to one suite.
# shellcheck source=tools/setup.sh
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
# shellcheck source=tools/xserver.sh
source "$ZELVAR_ROOT/tools/xserver.sh"

load=1
if [ "${1:-}" = --idle ]; then
    load=0
    shift
fi
if (($# < 2)) || ! [[ $2 =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: bash tools/stress_x.sh [--idle] WM N [BUILD_DIR [CTEST_OPTIONS...]]" >&2
    exit 2
fi
wm=$1 runs=$2 build=${3:-$ZELVAR_ROOT/build-tests}
shift $(($# < 3 ? $# : 3))
zelvar_known_wm "$wm" || exit 2

# shellcheck disable=SC2046  # one package a word
zelvar_install_missing stress-ng $(zelvar_x_suite_packages "$wm")
if [ ! -f "$build/CTestTestfile.cmake" ]; then
    zelvar_configure "$build" -DBUILD_TESTING=ON
fi
cmake --build "$build" -j"$(nproc)" >/dev/null

load_pid=""
stop_all() {
    zelvar_stop_x
    if [ -n "$load_pid" ]; then
        if kill "$load_pid" 2>/dev/null; then
            wait "$load_pid" 2>/dev/null || true
        fi
        load_pid=""
    fi
    return 0
}
trap stop_all EXIT
trap 'exit 130' INT TERM

if ((load)); then
    # One busy worker a core; stress-ng stops its workers when it is stopped.
    stress-ng --cpu "$(nproc)" --timeout 0 --quiet &
    load_pid=$!
fi

log="$build/stress-$wm.log"
passed=0
failed_at=""
started=$SECONDS
for ((run = 1; run <= runs; ++run)); do
    begun=$SECONDS
    if zelvar_x_run "$wm" "$log" env ZELVAR_REQUIRE_X=1 QT_QPA_PLATFORM=xcb \
        ctest --test-dir "$build" --output-on-failure --timeout 300 -L x11 "$@"; then
        passed=$((passed + 1))
        echo "stress_x: $wm run $run of $runs passed ($((SECONDS - begun)) s)"
    else
        failed_at=$run
        echo "stress_x: $wm run $run of $runs FAILED ($((SECONDS - begun)) s); its output:"
        cat "$log"
        break
    fi
done

mode=$( ((load)) && echo "cores busy" || echo "idle")
echo "stress_x: $wm, $mode: $passed of $runs runs passed${failed_at:+, run $failed_at failed (output kept in $log)}," \
    "$ZELVAR_X_RUNS_AGAIN runs made again because $wm itself ended, $((SECONDS - started)) s"
[ -z "$failed_at" ]

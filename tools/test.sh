#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Zelvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Zelvar with its tests and runs every one of them, headless: once in
# the normal build, once built with the address and undefined-behaviour
# sanitizers (leaks checked at exit), and fuzzes the amount texts for a
# minute in between.
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

zelvar_install_missing
build="$ZELVAR_ROOT/build-tests"
zelvar_configure "$build" -DBUILD_TESTING=ON -DZELVAR_WERROR=ON
cmake --build "$build" -j"$(nproc)"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure --timeout 300

# The suites again in the Release build: some warnings show only with
# optimisation, and the optimiser may change what the code does.
release="$ZELVAR_ROOT/build-release"
zelvar_configure "$release" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DZELVAR_WERROR=ON
cmake --build "$release" -j"$(nproc)"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$release" --output-on-failure --timeout 300

bash "$ZELVAR_ROOT/tools/fuzz.sh" 60

sanitized="$ZELVAR_ROOT/build-sanitize"
zelvar_configure "$sanitized" -DBUILD_TESTING=ON -DZELVAR_WERROR=ON -DZELVAR_SANITIZE=ON
cmake --build "$sanitized" -j"$(nproc)"
ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
QT_QPA_PLATFORM=offscreen ctest --test-dir "$sanitized" --output-on-failure --timeout 300
bash "$ZELVAR_ROOT/tools/check_install.sh" "$build"

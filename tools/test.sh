#!/usr/bin/env bash
# Builds Zelvar with its tests and runs every one of them, headless.
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

zelvar_install_missing
build="$ZELVAR_ROOT/build-tests"
zelvar_configure "$build" -DBUILD_TESTING=ON -DZELVAR_WERROR=ON
cmake --build "$build" -j"$(nproc)"
QT_QPA_PLATFORM=offscreen ctest --test-dir "$build" --output-on-failure --timeout 300

#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Zelvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Zelvar and starts it.
# shellcheck source=tools/setup.sh
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

# shellcheck disable=SC2119  # Zelvar's own packages, none beyond
zelvar_install_missing
build="$ZELVAR_ROOT/build"
zelvar_configure "$build" -DBUILD_TESTING=OFF
cmake --build "$build" --target zelvar -j"$(nproc)"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "Zelvar is built ($build/app/zelvar) but there is no display to show it on:" >&2
    echo "neither DISPLAY nor WAYLAND_DISPLAY is set. Start it from a desktop session," >&2
    echo "or under a virtual display, e.g.: xvfb-run $build/app/zelvar" >&2
    exit 1
fi
exec "$build/app/zelvar"

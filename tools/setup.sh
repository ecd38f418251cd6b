# SPDX-FileCopyrightText: The Zelvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# shellcheck shell=bash
# Sourced by run.sh and test.sh: installs the Debian packages Zelvar needs
# when they are missing, then configures a build folder.
set -euo pipefail

ZELVAR_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ZELVAR_PACKAGES=(
    g++ cmake make pkg-config
    qt6-base-dev libgl-dev libxcb1-dev
    fonts-liberation2 fonts-dancingscript
    locales-all
    desktop-file-utils appstream dpkg-dev man-db
)

zelvar_install_missing() {
    local missing=()
    for package in "${ZELVAR_PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" \
            || missing+=("$package")
    done
    if ((${#missing[@]})); then
        echo "Installing: ${missing[*]}"
        local sudo=()
        [ "$(id -u)" -eq 0 ] || sudo=(sudo)
        "${sudo[@]}" apt-get update -qq
        DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends \
            "${missing[@]}"
    fi
}

# zelvar_os_release FIELD: a field of this machine's /etc/os-release, its
# quotes taken off (VERSION_ID: 12; VERSION_CODENAME: bookworm).
zelvar_os_release() {
    sed -n "s/^$1=\"*\([^\"]*\)\"*\$/\1/p" /etc/os-release
}

# zelvar_timed NAME COMMAND...: COMMAND, then "NAME took N s"; N is left in
# ZELVAR_TOOK.
ZELVAR_TOOK=0
zelvar_timed() {
    local name=$1 begun=$SECONDS
    shift
    "$@"
    ZELVAR_TOOK=$((SECONDS - begun))
    echo "$name took $ZELVAR_TOOK s"
}

# zelvar_configure BUILD_DIR [cmake options...]
zelvar_configure() {
    local build=$1
    shift
    cmake -S "$ZELVAR_ROOT" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
}

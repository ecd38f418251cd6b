#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Zelvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# tools/xserver.sh starts only the window managers it knows: a name it does
# not know is refused with the list of names, before anything starts, never
# taken for openbox with the name left to Xvfb.
#
#   bash tests/xserver_names.sh tools/xserver.sh
set -u
# shellcheck source=tools/xserver.sh
source "$1"
unset DISPLAY
failed=0
fail() {
    echo "FAIL: $*" >&2
    failed=1
}

said_file=$(mktemp)
for name in nosuch Openbox ""; do
    if zelvar_start_x --wm "$name" -screen 0 640x480x24 2>"$said_file"; then
        fail "zelvar_start_x --wm '$name' started"
    fi
    if [ -n "${DISPLAY:-}" ] || [ -n "$ZELVAR_X_HOME" ]; then
        fail "zelvar_start_x --wm '$name' set up a session"
    fi
    zelvar_stop_x
    said=$(<"$said_file")
    for known in "${ZELVAR_WINDOW_MANAGERS[@]}"; do
        [[ $said == *" $known"* ]] || fail "zelvar_start_x --wm '$name' did not name $known: $said"
    done
done

ran=$(mktemp -u)
zelvar_x_run nosuch - touch "$ran" >/dev/null 2>&1 && fail "zelvar_x_run nosuch succeeded"
[ -e "$ran" ] && fail "zelvar_x_run nosuch ran its command"
rm -f "$ran" "$said_file"
exit "$failed"

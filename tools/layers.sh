#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Zelvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that platform/ stays a house of rooms in layers, over the includes
# themselves: a file includes headers of its own room and of the rooms
# below it, never of a room above nor of the windows built on the layer
# (app/, calculator/, help/), and no files include each other round in a
# loop (a header and its source count as one). The rooms, lowest first, are
# the add_subdirectory lines of platform/CMakeLists.txt. Fails and names
# every include that breaks the order, and the loops.
#   bash tools/layers.sh
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

mapfile -t rooms < <(sed -n 's/^add_subdirectory(\([a-z_]*\))$/\1/p' platform/CMakeLists.txt)
((${#rooms[@]})) || { echo "layers: no rooms in platform/CMakeLists.txt" >&2; exit 1; }

declare -A level home
for i in "${!rooms[@]}"; do
    level[${rooms[$i]}]=$i
    for file in platform/"${rooms[$i]}"/*.h; do
        home[$(basename "$file")]=${rooms[$i]}
    done
done

faults=0
edges=()
for room in "${rooms[@]}"; do
    for file in platform/"$room"/*.h platform/"$room"/*.cpp; do
        [ -e "$file" ] || continue
        unit=$(basename "${file%.*}")
        while read -r header; do
            if [ -n "${home[$header]:-}" ]; then
                if ((level[${home[$header]}] > level[$room])); then
                    echo "layers: $file includes $header of ${home[$header]}/, a room above $room/" >&2
                    faults=1
                fi
                [ "${header%.h}" = "$unit" ] || edges+=("$unit ${header%.h}")
            elif compgen -G "app/$header" >/dev/null || compgen -G "calculator/$header" >/dev/null \
                || compgen -G "help/$header" >/dev/null; then
                echo "layers: $file includes $header, of the windows above the layer" >&2
                faults=1
            fi
        done < <(sed -n 's/^#include "\(.*\)"$/\1/p' "$file")
    done
done

# tsort refuses a graph with a loop and names the files on it.
if ! printf '%s\n' "${edges[@]}" | tsort >/dev/null 2>"${TMPDIR:-/tmp}/layers.$$"; then
    echo "layers: files of platform/ include each other in a loop:" >&2
    grep -v "input contains a loop" "${TMPDIR:-/tmp}/layers.$$" | sed 's/^tsort: /  /' >&2
    faults=1
fi
rm -f "${TMPDIR:-/tmp}/layers.$$"

if ((faults)); then
    exit 1
fi
echo "layers: platform/ in ${#rooms[@]} rooms, lowest first: ${rooms[*]}; no include up, no loop"

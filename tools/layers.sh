#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Zelvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that platform/ stays a house of rooms in layers, over the includes
# themselves: a file includes headers of its own room and of the rooms
# below it, never of a room above nor of the windows built on the layer
# (app/, calculator/, help/), and no files include each other round in a
# loop (a header and its source count as one). The rooms, lowest first, are
# the add_subdirectory lines of platform/CMakeLists.txt. Calls follow the
# includes only if no room publishes an object for lower code to call back:
# so no file of platform/ keeps a variable for the whole process (at
# namespace scope, a static member or a static local, not const) but those
# listed below, each with its reason beside it in the code. Fails and names
# every include that breaks the order, the loops, and every such variable.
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

# The variables platform/ keeps for the whole process, as "file name"; none
# is a way up. Application is declared for the windows' handlers and named
# by no file of platform/ but its own header (checked below).
process_wide=(
    "platform/application/application.h Application"
    "platform/screen_reader/edit_accessible.cpp installed"
    "platform/screen_reader/speaker.cpp OnSaid"
    "platform/screen_reader/speaker.h OnSaid"
    "platform/window_system/x11_window.cpp knownFor"
    "platform/window_system/x11_window.cpp known"
)
# Each declaration as "file:line name", read line by line: a line at
# namespace scope, or an indented one that starts with static, whose text
# before its first "=", "{" or ";" ends in a name after a type, with no
# call or parameter list once template arguments are dropped, and which is
# neither constexpr nor const (for a pointer: const after its last "*").
# shellcheck disable=SC2016 # the variables are perl's
mapfile -t found < <(perl -ne '
    s{//.*}{};
    if (/^\s/) { next unless /^\s+(static|thread_local)\b/ }
    else { next if /^(#|\}|using|namespace|class|struct|union|enum|template|typedef|static_assert|friend)\b/ }
    next unless /^\s*(.*?)\s*(=|\{|;)/;
    my $head = $1;
    1 while $head =~ s/<[^<>]*>//;
    next if $head =~ /[()]/ || $head =~ /\bconstexpr\b/;
    next unless $head =~ /^(.*\S)\s*\b([A-Za-z_][\w:]*)\s*(\[[^\]]*\])?$/;
    my ($type, $name) = ($1, $2);
    my $mutable = $type =~ /\*/ ? $type !~ /\*[^*]*\bconst\b[^*]*$/ : $type !~ /\bconst\b/;
    print "$ARGV:$. $name\n" if $mutable;
} continue { close ARGV if eof' platform/*/*.h platform/*/*.cpp)
for entry in "${found[@]}"; do
    where=${entry%% *}
    name=${entry#* }
    printf '%s\n' "${process_wide[@]}" | grep -qxF "${where%%:*} $name" && continue
    echo "layers: $where: $name lives for the whole process; a room that must reach a higher one" \
        "gets a signal or an object handed in by its owner" >&2
    faults=1
done
# Application is the windows' alone.
# shellcheck disable=SC2016 # the variables are perl's
mapfile -t uses < <(perl -ne 'next if $ARGV eq "platform/application/application.h"; s{//.*}{};
    print "$ARGV:$.\n" if /(?<![\w.>:])Application\b/; } continue { close ARGV if eof' platform/*/*.h platform/*/*.cpp)
for use in "${uses[@]}"; do
    echo "layers: $use names Application, which platform/ declares for the windows above it only" >&2
    faults=1
done

if ((faults)); then
    exit 1
fi
echo "layers: platform/ in ${#rooms[@]} rooms, lowest first: ${rooms[*]}; no include up, no loop," \
    "nothing kept for the whole process but ${#process_wide[@]} listed"

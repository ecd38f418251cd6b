#!/usr/bin/env bash
# Takes the README's pictures: the main window after a typical use, and the
# help window, under a virtual display. Needs xvfb, xdotool and imagemagick.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-"$root/docs"}
zelvar=${ZELVAR:-"$root/build/app/zelvar"}
mkdir -p "$out"

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x800x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $zelvar_pid $xvfb 2>/dev/null || true' EXIT
export DISPLAY=$display
sleep 1
"$zelvar" >/dev/null 2>&1 &
zelvar_pid=$!
sleep 1.5

# 100 francs paid with 200: convert the price, then ask for the change.
xdotool key Tab; xdotool type --delay 60 100; xdotool key Right
xdotool key Tab; xdotool type --delay 60 200; xdotool key Down
sleep 0.5
import -window root -crop 589x121+480+186 "$out/main-window.png"

xdotool key Tab Tab Tab Return   # from Total to the Help button
sleep 0.8
help=$(xdotool search --name '^Aide$' | head -1)
eval "$(xdotool getwindowgeometry --shell "$help")"
import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$out/help-window.png"
echo "wrote $out/main-window.png and $out/help-window.png"

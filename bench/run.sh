#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Zelvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up and memory benchmark, run by hand (never by CI):
#   bash bench/run.sh [N]       (N runs of each program, 21 by default)
# Under a private Xvfb, starts Zelvar, the bare window and the bare window
# with one label, N times each in turn, and reports the median time from exec
# to the main window mapped and the median peak resident set size. Then types
# a fixed key sequence into key_to_paint (Zelvar with a timer) and reports,
# per key, the time from the key received to the repaint done.
# shellcheck source=tools/setup.sh
source "$(dirname "${BASH_SOURCE[0]}")/../tools/setup.sh"
# shellcheck source=tools/xserver.sh
source "$ZELVAR_ROOT/tools/xserver.sh"

runs=${1:-21}
zelvar_install_missing xvfb xdotool libx11-dev
build="$ZELVAR_ROOT/build-bench"
cmake -S "$ZELVAR_ROOT/bench" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target zelvar bare_window key_to_paint >/dev/null
cc -O2 -Wall -Wextra -Werror -o "$build/map_watch" "$ZELVAR_ROOT/bench/map_watch.c" -lX11

# What the benchmark starts, stopped at the end by the PIDs it got, however
# it ends: the timed program, then the display of our own.
timer=""
running() {
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null) && [[ $state != Z* ]]
}
stop_timer() {
    [ -n "$timer" ] || return 0
    kill "$timer" 2>/dev/null || true
    local tries=0
    while running "$timer" && ((++tries <= 50)); do
        sleep 0.1
    done
    kill -KILL "$timer" 2>/dev/null || true
    wait "$timer" 2>/dev/null || true
    timer=""
}
stop_all() {
    stop_timer
    zelvar_stop_x
}
trap stop_all EXIT
zelvar_start_x -screen 0 1280x1024x24

zelvar="$build/zelvar/app/zelvar"
bare="$build/bare/bare_window"
results="$build/startup.txt"
: >"$results"
# One unmeasured start of each first, so that every measured one finds the
# files in the page cache.
for round in $(seq 0 "$runs"); do
    for program in zelvar bare bare-text; do
        case $program in
        zelvar) line=$("$build/map_watch" Zelvar 500 "$zelvar" 2>/dev/null) ;;
        bare) line=$("$build/map_watch" Bare 500 "$bare" 2>/dev/null) ;;
        bare-text) line=$("$build/map_watch" Bare 500 "$bare" --text 2>/dev/null) ;;
        esac
        ((round == 0)) || echo "$program $line" >>"$results"
    done
done

python3 - "$results" <<'PY'
import statistics, sys
rows = {}
for line in open(sys.argv[1]):
    name, ms, size, rss = line.split()
    rows.setdefault(name, []).append((float(ms), int(rss), size))
median = {n: (statistics.median(r[0] for r in v), statistics.median(r[1] for r in v) / 1024, v[0][2])
          for n, v in rows.items()}
print(f"{'program':<12}{'runs':>5}{'map (ms)':>11}{'peak RSS (MiB)':>16}  window")
for n in ("zelvar", "bare", "bare-text"):
    ms, rss, size = median[n]
    print(f"{n:<12}{len(rows[n]):>5}{ms:>11.1f}{rss:>16.2f}  {size}")
z, b, t = median["zelvar"], median["bare"], median["bare-text"]
for label, base in (("bare", b), ("bare-text", t)):
    ratio, extra = z[0] / base[0], z[1] - base[1]
    print(f"against {label:<10} time x{ratio:.2f} (budget 1.15: {'met' if ratio <= 1.15 else 'MISSED'}),"
          f" RSS {extra:+.2f} MiB (budget 3: {'met' if extra <= 3 else 'MISSED'})")
PY

# Key to paint. The sequence uses every kind of key once or more and raises
# no failure report (whose box would take the next keys). The second
# KP_Decimal with "1.5" in the display is the deliberate 1.5 s pause.
"$build/key_to_paint" >"$build/key_to_paint.txt" 2>/dev/null &
timer=$!
window=""
zelvar_window() {
    window=$(xdotool search --onlyvisible --name '^Zelvar$' | head -n 1)
    [ -n "$window" ]
}
# While the program runs, a minute at most.
zelvar_wait_until "$timer" zelvar_window || { echo "bench: key_to_paint showed no window" >&2; exit 1; }
xdotool mousemove --window "$window" 20 20
# Num Lock on, so that the keypad's point is KP_Decimal.
xdotool key Num_Lock
sleep 0.5
xdotool key --delay 150 1 2 3 period 4 5 KP_Add 6 7 Return KP_Multiply 2 KP_Enter \
    KP_Divide 4 Return KP_Subtract 1 Return BackSpace \
    Tab 1 0 0 Right Tab 2 0 0 Down Tab 2 0 Left shift+Tab shift+Tab Up \
    shift+Tab 1 KP_Decimal 5 KP_Decimal
sleep 2
xdotool key --delay 150 7 Delete
sleep 0.5
stop_timer
python3 - "$build/key_to_paint.txt" <<'PY'
import sys
times = [line.split() for line in open(sys.argv[1])]
print("key to paint (ms):", " ".join(f"{k}={t}" for k, t in times))
measured = sorted(float(t) for k, t in times if t != "none")
pause, rest = measured[-1], measured[:-1]
print(f"keys: {len(times)}, {len(measured)} repainted; slowest {pause:.1f} ms (the 1.5 s pause);"
      f" others: median {rest[len(rest) // 2]:.2f} ms, slowest {rest[-1]:.2f} ms"
      f" (budget 16: {'met' if rest[-1] < 16 else 'MISSED'})")
PY

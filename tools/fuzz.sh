#!/usr/bin/env bash
# SPDX-FileCopyrightText: The Zelvar developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Fuzzes the amount texts with libFuzzer: tools/fuzz.sh [SECONDS] (60 by
# default; tools/test.sh runs it for 60). Needs clang and its run-time
# libraries, installed here only, as nothing else in Zelvar uses them.
#
# Every input that ever failed is kept in fuzz/corpus/regressions/ and is
# replayed first, each file alone, before any fuzzing. When the fuzzer finds
# a failing input it leaves it in build-fuzz/artifacts/; copy that file into
# fuzz/corpus/regressions/ and commit it with the fix.
# shellcheck source=tools/setup.sh
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

seconds=${1:-60}
zelvar_install_missing clang libclang-rt-14-dev
build="$ZELVAR_ROOT/build-fuzz"
cmake -S "$ZELVAR_ROOT/fuzz" -B "$build" -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" -j"$(nproc)"
fuzzer="$build/amount_text_fuzzer"

regressions="$ZELVAR_ROOT/fuzz/corpus/regressions"
mapfile -t kept < <(find "$regressions" -type f ! -name README.md | sort)
if ((${#kept[@]})); then
    echo "Replaying ${#kept[@]} inputs that once failed"
    "$fuzzer" "${kept[@]}" >"$build/replay.log" 2>&1 || { cat "$build/replay.log"; exit 1; }
fi

# New inputs go to a scratch corpus in the build folder, which starts from
# the regressions; the committed seeds are only read.
work="$build/corpus"
rm -rf "$work" "$build/artifacts"
mkdir -p "$work" "$build/artifacts"
((${#kept[@]} == 0)) || cp "${kept[@]}" "$work/"
echo "Fuzzing the amount texts for ${seconds} s"
if ! "$fuzzer" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$build/artifacts/" "$work" "$ZELVAR_ROOT/fuzz/corpus/seeds" \
        >"$build/fuzz.log" 2>&1; then
    tail -n 40 "$build/fuzz.log"
    echo "The fuzzer found a failing input: $(ls "$build/artifacts")"
    echo "Copy it into fuzz/corpus/regressions/ and commit it with the fix."
    exit 1
fi
grep -E '^(Done|stat::number_of_executed_units|stat::new_units_added)' "$build/fuzz.log"

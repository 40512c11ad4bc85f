#!/usr/bin/env bash
# The benchmark: builds the game, the reference windows and the benchmarks optimised (in
# build/perf unless a build folder is given), then measures on a private X server with a session
# bus: start-up time, peak memory and instructions to the first full frame against the two
# stock-widget windows (given the game's baked pixels, and decoding the PNG files) and the bare
# window (at scale 1 and at QT_SCALE_FACTOR=2), wake-ups while waiting, the area repainted per
# clock tick, click-to-screen latency over a whole game, and the rules' micro-benchmarks.
# Takes a few minutes once built; run it on a quiet machine. It ends with the figures that have a
# goal, each beside its goal, met or not; bench/README.md has the goals and how to read a result.
# Usage: bench/run.sh [--quick] [BUILD_DIR]   (--quick: one short run of each, to see they work)
set -euo pipefail
cd "$(dirname "$0")/.."

quick=false
if [ "${1:-}" = --quick ]; then
    quick=true
    shift
fi
build=${1:-build/perf}

scripts/deps.sh test
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNORVANE_BUILD_BENCH=ON \
    -DNORVANE_BUILD_TESTS=OFF -DNORVANE_WERROR=OFF -DNORVANE_SANITIZE=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target norvane norvane-stock-baked norvane-stock \
    norvane-reference norvane-bench norvane-logic-bench

game=$build/ui/norvane
# The two stock-widget yardsticks: given the game's baked pixels (the widgets alone), and decoding
# the PNG files (a typical stock program).
stock=("$build/bench/norvane-stock-baked" "$build/bench/norvane-stock")
reference=$build/bench/norvane-reference
bench=$build/bench/norvane-bench
if $quick; then
    startup=(--rounds 1 --warmup 0) idle_seconds=1 respond=(--games 1 --cells 3 --mistakes 1)
    logic=(--benchmark_min_time=0.01)
else
    startup=(--rounds 15 --warmup 2) idle_seconds=10 respond=() logic=()
fi

# Each measurement's output is shown and kept, for the table of goals at the end.
out=$(mktemp -d)
own_runtime=
cleanup() {
    rm -rf "$out"
    if [ -n "$own_runtime" ]; then rm -rf "$own_runtime"; fi
}
trap cleanup EXIT
# Qt wants a private runtime folder; a desktop session has one.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    own_runtime=$(mktemp -d)
    export XDG_RUNTIME_DIR=$own_runtime
fi
session=()
command -v dbus-run-session >/dev/null && session=(dbus-run-session --)

run_x() {
    tests/support/on_xvfb.sh 1280x1024x24 "${session[@]}" "$@" 2> >(grep -v '^dbus-daemon' >&2)
}
# A screen that holds the window at twice the scale (1362 x 1338 at 166,186), as a 200 % desktop
# would show it: the benchmark waits for every pixel of the window to be drawn.
run_x_2x() {
    QT_SCALE_FACTOR=2 tests/support/on_xvfb.sh 2560x1600x24 "${session[@]}" "$@" \
        2> >(grep -v '^dbus-daemon' >&2)
}

load_before=$(cut -d' ' -f1-3 /proc/loadavg)

echo "== start-up and peak memory, game against the stock-widget windows and the bare window"
run_x "$bench" startup "$game" "${stock[@]}" "$reference" "${startup[@]}" | tee "$out/startup"
run_x "$bench" instructions "$game" "${stock[@]}" "$reference" | tee "$out/instructions"
echo
echo "== the same at QT_SCALE_FACTOR=2, all four at that scale"
run_x_2x "$bench" startup "$game" "${stock[@]}" "$reference" "${startup[@]}" | tee "$out/startup_2x"
run_x_2x "$bench" instructions "$game" "${stock[@]}" "$reference" | tee "$out/instructions_2x"
echo
echo "== waiting: wake-ups per second and what the clock repaints"
run_x "$bench" idle "$game" "$reference" --seconds "$idle_seconds" | tee "$out/idle"
echo
echo "== clicks: from the release of the button until the repaint reached the screen"
run_x "$bench" respond "$game" "${respond[@]}" | tee "$out/respond"
echo
echo "== the rules"
"$build/bench/norvane-logic-bench" "${logic[@]}"
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

# The figures that have a goal (bench/README.md), read from the outputs above, against the stock
# window given the game's baked pixels unless said otherwise.
yardstick=$(basename "${stock[0]}")
# instruction_ratio FILE: the game's instructions against the yardstick's.
instruction_ratio() {
    grep -o "$yardstick [0-9.]* M (ratio [0-9.]*)" "$1" | sed 's/.*ratio \([0-9.]*\))/\1/' || true
}
# startup_ratio FILE WHAT: a median ratio against the yardstick ("processor time", "peak memory").
startup_ratio() {
    grep "^against $yardstick " "$1" | grep -o "$2 [0-9.]*" | grep -o '[0-9.]*$' || true
}
# wake_ups WHAT: the game's wake-ups a second in that state.
wake_ups() {
    grep "^game, $1: " "$out/idle" | sed 's/^[^:]*: \([0-9.]*\) .*/\1/' || true
}
# A figure missing from an output (a format changed) shows as "no figure" in the table.
outside_text3=$(grep -o 'rectangles outside Text3 .*: [0-9]*$' "$out/idle" | grep -o '[0-9]*$' || true)
click_p99=$(grep '^board-cell p99 (median of the games)' "$out/respond" | grep -o '[0-9.]* ms' |
    head -1 | cut -d' ' -f1 || true)

# row WHAT FIGURE SHOWN OPERATOR LIMIT GOAL: one line of the table; met when FIGURE OPERATOR LIMIT.
failed=0
row() {
    local verdict
    if [ -z "$2" ]; then
        verdict="no figure"
        failed=1
    elif awk -v a="$2" -v b="$5" -v op="$4" 'BEGIN {
            exit !((op == "<=" && a + 0 <= b + 0) || (op == "<" && a + 0 < b + 0) ||
                   (op == "==" && a + 0 == b + 0)) }'; then
        verdict=met
    else
        verdict="NOT met"
        failed=1
    fi
    printf '| %s | %s | %s | %s |\n' "$1" "${3:-?}" "$6" "$verdict"
}
ratio() { echo "${1:+×$1}"; }

echo
echo "== the figures against the goals (bench/README.md); against $yardstick unless said otherwise"
echo "load average (1, 5, 15 minutes): $load_before at the start, $load_after at the end"
$quick && echo "(--quick: one round of each, the figures say nothing)"
echo
echo "| | this run | goal | |"
echo "|---|---:|---:|---|"
for scale in 1 2; do
    suffix=
    limit=0.95
    [ "$scale" = 2 ] && suffix=_2x limit=0.90
    r=$(instruction_ratio "$out/instructions$suffix")
    row "instructions to the first full frame, scale $scale" "$r" "$(ratio "$r")" "<=" $limit "≤ ×$limit"
done
for scale in 1 2; do
    suffix=
    [ "$scale" = 2 ] && suffix=_2x
    r=$(startup_ratio "$out/startup$suffix" "processor time")
    row "processor time to the first full frame, scale $scale" "$r" "$(ratio "$r")" "<=" 1 "≤ ×1.00"
done
for scale in 1 2; do
    suffix=
    [ "$scale" = 2 ] && suffix=_2x
    r=$(startup_ratio "$out/startup$suffix" "peak memory")
    row "peak resident memory, scale $scale" "$r" "$(ratio "$r")" "<=" 1 "≤ ×1.00"
done
w=$(wake_ups "clock stopped")
row "wake-ups a second, clock stopped" "$w" "$w" "==" 0 "0"
w=$(wake_ups "clock running")
# One tick a second: S seconds may hold S + 1 ticks.
running_limit=$(awk -v s="$idle_seconds" 'BEGIN { printf "%.2f", (s + 1) / s }')
row "wake-ups a second, clock running ($idle_seconds s)" "$w" "$w" "<=" "$running_limit" \
    "1 (≤ $running_limit in $idle_seconds s)"
row "rectangles drawn outside \`Text3\` by the clock" "$outside_text3" "$outside_text3" "==" 0 "0"
row "board click to screen, 99th percentile (median of the games')" "$click_p99" \
    "${click_p99:+$click_p99 ms}" "<" 2 "< 2 ms"
echo
if [ "$failed" -eq 0 ]; then
    echo "every goal measured here is met"
else
    echo "a goal is not met (or a figure is missing): see the table"
fi

#!/usr/bin/env bash
# The benchmark: builds the game, the reference windows and the benchmarks optimised (in
# build/perf unless a build folder is given), then measures on a private X server with a session
# bus: start-up time, peak memory and instructions to the first full frame against the two
# stock-widget windows (given the game's baked pixels, and decoding the PNG files) and the bare
# window (at scale 1 and at QT_SCALE_FACTOR=2), wake-ups while waiting, the area repainted per
# clock tick, click-to-screen latency over a whole game, and the rules' micro-benchmarks.
# Takes about three minutes once built; run it on a quiet machine. bench/README.md explains the
# figures.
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
    startup=(--rounds 1 --warmup 0) idle=(--seconds 1) respond=(--games 1 --cells 3 --mistakes 1)
    logic=(--benchmark_min_time=0.01)
else
    startup=(--rounds 15 --warmup 2) idle=(--seconds 10) respond=() logic=()
fi

# Qt wants a private runtime folder; a desktop session has one.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    XDG_RUNTIME_DIR=$(mktemp -d)
    export XDG_RUNTIME_DIR
    trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
fi
session=()
command -v dbus-run-session >/dev/null && session=(dbus-run-session --)

run_x() {
    xvfb-run -a -s "-noreset -screen 0 1280x1024x24" "${session[@]}" "$@" 2> >(grep -v '^dbus-daemon' >&2)
}
# A screen that holds the window at twice the scale (1362 x 1338 at 166,186), as a 200 % desktop
# would show it: the benchmark waits for every pixel of the window to be drawn.
run_x_2x() {
    QT_SCALE_FACTOR=2 xvfb-run -a -s "-noreset -screen 0 2560x1600x24" "${session[@]}" "$@" \
        2> >(grep -v '^dbus-daemon' >&2)
}

echo "== start-up and peak memory, game against the stock-widget windows and the bare window"
run_x "$bench" startup "$game" "${stock[@]}" "$reference" "${startup[@]}"
run_x "$bench" instructions "$game" "${stock[@]}" "$reference"
echo
echo "== the same at QT_SCALE_FACTOR=2, all four at that scale"
run_x_2x "$bench" startup "$game" "${stock[@]}" "$reference" "${startup[@]}"
run_x_2x "$bench" instructions "$game" "${stock[@]}" "$reference"
echo
echo "== waiting: wake-ups per second and what the clock repaints"
run_x "$bench" idle "$game" "$reference" "${idle[@]}"
echo
echo "== clicks: from the release of the button until the repaint reached the screen"
run_x "$bench" respond "$game" "${respond[@]}"
echo
echo "== the rules"
"$build/bench/norvane-logic-bench" "${logic[@]}"

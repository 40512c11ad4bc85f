#!/usr/bin/env bash
# Fuzzes the window's events through the rules (libFuzzer, clang, AddressSanitizer and
# UndefinedBehaviorSanitizer), the invariants checked after every operation.
#
#   scripts/fuzz.sh [seconds]   an open-ended search, an hour by default; what it learns is kept in
#                               build/fuzz/corpus for the next run, a finding in build/fuzz/findings
#   scripts/fuzz.sh --check     what the test command runs: a fixed number of inputs from a fixed
#                               seed over the committed seeds alone, the same inputs every time
#
# A finding replays with: build/fuzz/fuzz/norvane_fuzz <file>
set -euo pipefail
cd "$(dirname "$0")/.."

mode=search
seconds=3600
case "${1:-}" in
    --check) mode=check ;;
    '') ;;
    *[!0-9]*) echo "usage: $0 [seconds | --check]" >&2; exit 2 ;;
    *) seconds=$1 ;;
esac

scripts/deps.sh test
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DNORVANE_WERROR=ON -DNORVANE_SANITIZE=OFF -DNORVANE_BUILD_FUZZ=ON -DNORVANE_BUILD_UI=OFF \
    -DNORVANE_BUILD_TESTS=OFF -DNORVANE_BUILD_BENCH=OFF >/dev/null
cmake --build build/fuzz -j "$(nproc)" --target norvane_fuzz

fuzzer=build/fuzz/fuzz/norvane_fuzz
mkdir -p build/fuzz/findings
options=(-timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix=build/fuzz/findings/)
if [ "$mode" = check ]; then
    # New inputs go to a folder emptied first: the committed seeds in fuzz/corpus are only read,
    # and nothing from an earlier run steers this one. Mutations guided by compared values are
    # off: some operands are heap addresses, which differ from run to run and made the inputs
    # differ with them; the search covers as much without them.
    rm -rf build/fuzz/check-corpus
    mkdir -p build/fuzz/check-corpus
    options+=(-seed=1 -runs=30000 -use_cmp=0 build/fuzz/check-corpus fuzz/corpus)
else
    mkdir -p build/fuzz/corpus
    options+=(-max_total_time="$seconds" build/fuzz/corpus fuzz/corpus)
fi

if ! "$fuzzer" "${options[@]}" >build/fuzz/fuzz.log 2>&1; then
    tail -n 80 build/fuzz/fuzz.log
    echo "the fuzzer found a fault: the input is in build/fuzz/findings/" >&2
    exit 1
fi
grep -E '^(Done|stat::)' build/fuzz/fuzz.log

#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: once in a build with warnings
# as errors, once more under AddressSanitizer and UndefinedBehaviorSanitizer; then fuzzes the rules
# for a minute.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

echo "== build with warnings as errors"
cmake -S . -B build/ci -G Ninja -DCMAKE_BUILD_TYPE=Debug -DNORVANE_WERROR=ON \
    -DNORVANE_BUILD_BENCH=ON
cmake --build build/ci -j "$jobs"
ctest --test-dir build/ci --output-on-failure -j "$jobs"

echo "== build with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DNORVANE_WERROR=ON \
    -DNORVANE_SANITIZE=ON
cmake --build build/asan -j "$jobs"
ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=1 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --test-dir build/asan --output-on-failure -j "$jobs" -LE nosan

echo "== fuzz the window's events for a minute (clang, AddressSanitizer, UndefinedBehaviorSanitizer)"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DNORVANE_WERROR=ON -DNORVANE_BUILD_FUZZ=ON -DNORVANE_BUILD_UI=OFF -DNORVANE_BUILD_TESTS=OFF
cmake --build build/fuzz -j "$jobs" --target norvane_fuzz
mkdir -p build/fuzz/corpus build/fuzz/findings
# New inputs go to build/fuzz/corpus; the committed seeds in fuzz/corpus are only read.
if ! build/fuzz/fuzz/norvane_fuzz -max_total_time=60 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix=build/fuzz/findings/ build/fuzz/corpus fuzz/corpus \
    >build/fuzz/fuzz.log 2>&1; then
    tail -n 80 build/fuzz/fuzz.log
    echo "the fuzzer found a fault: the input is in build/fuzz/findings/" >&2
    exit 1
fi
tail -n 6 build/fuzz/fuzz.log

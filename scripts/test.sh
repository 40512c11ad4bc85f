#!/usr/bin/env bash
# Installs what is missing, checks that every C++ file is formatted as .clang-format says, builds
# everything and runs every test: once in a build with warnings as errors, once more under
# AddressSanitizer and UndefinedBehaviorSanitizer; then fuzzes the rules with a fixed set of 30,000
# inputs (scripts/fuzz.sh --check): about a minute of processor time, several minutes on a busy
# machine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test

echo "== formatting: every C++ file as .clang-format has it"
# Debian 12's clang-format 14 and Debian 13's 19 format this tree alike.
find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0 |
    xargs -0 clang-format --dry-run --Werror ||
    { echo "Reformat with: git ls-files '*.cpp' '*.h' | xargs clang-format -i" >&2; exit 1; }

jobs=$(nproc)
# Most tests wait (for an X server, a window manager, Orca, a sound server) far more than they
# compute: twice as many run at once as there are processors. Tests that must not meet say so
# with CTest properties (docs/testing.md, *Tests side by side*).
tests_at_once=$((2 * jobs))
export QT_QPA_PLATFORM=offscreen

# Every option that differs between the build folders is given each time, so a folder reused from
# an earlier run (or configured by hand) never builds the wrong thing.
echo "== build with warnings as errors"
cmake -S . -B build/ci -G Ninja -DCMAKE_BUILD_TYPE=Debug -DNORVANE_WERROR=ON \
    -DNORVANE_SANITIZE=OFF -DNORVANE_BUILD_UI=ON -DNORVANE_BUILD_TESTS=ON -DNORVANE_BUILD_BENCH=ON \
    -DNORVANE_BUILD_FUZZ=OFF
cmake --build build/ci -j "$jobs"
ctest --test-dir build/ci --output-on-failure -j "$tests_at_once"

echo "== build with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DNORVANE_WERROR=ON \
    -DNORVANE_SANITIZE=ON -DNORVANE_BUILD_UI=ON -DNORVANE_BUILD_TESTS=ON -DNORVANE_BUILD_BENCH=OFF \
    -DNORVANE_BUILD_FUZZ=OFF
cmake --build build/asan -j "$jobs"
ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:abort_on_error=1 \
UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    ctest --test-dir build/asan --output-on-failure -j "$tests_at_once" -LE nosan

echo "== fuzz the window's events: a fixed number of inputs from a fixed seed"
# Deterministic: the same inputs on every run, grown from the committed seeds only, so a change
# elsewhere never turns this red on a new random finding. scripts/fuzz.sh searches open-ended.
scripts/fuzz.sh --check
